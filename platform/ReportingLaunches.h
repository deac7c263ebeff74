#pragma once

#include "platform/Editor.h"
#include "platform/Launcher.h"
#include "platform/MessageBoxes.h"

namespace ferrowend {

inline constexpr char16_t NoApplicationMessage[] = u"No application could open \"%1\".\r\r%2";

// A launcher that tells the user, in a message box naming the file or folder and the reason, when
// nothing could open it. The outcome is handed on unchanged, so the caller's steps go on as before.
class ReportingLauncher : public Launcher {
 public:
  ReportingLauncher(Launcher& launcher, MessageBoxes& messages) : launcher_(launcher), messages_(messages) {}
  LaunchFailure openUrl(const QUrl& url) override;

 private:
  Launcher& launcher_;
  MessageBoxes& messages_;
};

// The same for the text editor.
class ReportingEditor : public Editor {
 public:
  ReportingEditor(Editor& editor, MessageBoxes& messages) : editor_(editor), messages_(messages) {}
  LaunchFailure open(const QString& path) override;
  QList<QStringList> launches(const QStringList& paths) override { return editor_.launches(paths); }
  // Each file that none could open is reported on its own, as if it had been opened alone.
  QList<LaunchFailure> openTogether(const QStringList& paths) override;

 private:
  Editor& editor_;
  MessageBoxes& messages_;
};

}  // namespace ferrowend
