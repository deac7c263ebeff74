#pragma once

#include "platform/CommonDialog.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/FolderPicker.h"
#include "platform/Launcher.h"
#include "platform/MessageBoxes.h"
#include "platform/Prompts.h"
#include "platform/RandomSource.h"
#include "platform/SettingsStore.h"

#include <QMap>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace ferrowend::testing {

// Settings in memory, with every write kept in order as "key=value".
class FakeSettingsStore : public SettingsStore {
 public:
  QMap<QString, QString> values;
  QStringList writes;
  bool failWrites = false;

  QString read(const QString& key, const QString& defaultValue) const override {
    return values.value(key, defaultValue);
  }
  void write(const QString& key, const QString& value) override {
    if (failWrites) throw Failure(QStringLiteral("store is read-only"));
    values.insert(key, value);
    writes << key + u'=' + value;
  }
};

class RecordingMessages : public MessageBoxes {
 public:
  QStringList shown;
  std::function<void(const QString&)> onShow;
  void showMessage(const QString& text) override {
    shown << text;
    if (onShow) onShow(text);
  }
};

class RecordingErrors : public ErrorReporter {
 public:
  std::vector<ErrorReport> reports;
  std::function<void(const ErrorReport&)> onReport;
  void showErrorReport(const ErrorReport& report) override {
    reports.push_back(report);
    if (onReport) onReport(report);
  }
};

// Answers questions from queues; every question asked is kept.
class FakePrompts : public Prompts {
 public:
  QStringList asked;
  QStringList inputAnswers;
  QList<bool> yesNoAnswers;
  QString inputBox(const QString& prompt, const QString& defaultText) override {
    asked << prompt + u'|' + defaultText;
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
  }
  bool askYesNo(const QString& text) override {
    asked << text;
    return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
  }
};

// A file dialog whose next result is set by the test; it keeps what the caller set before showing.
class FakeCommonDialog : public CommonDialog {
 public:
  std::optional<QString> nextResult;  // none: the user cancels
  bool failWithCapacity = false;
  QStringList shown;  // "title|filter|flags" of each showing
  void ShowOpen() override { show(); }
  void ShowSave() override { show(); }

 private:
  void show() {
    shown << DialogTitle + u'|' + Filter + u'|' + QString::number(Flags);
    if (failWithCapacity) throw Failure(QStringLiteral("buffer too small"), BufferTooSmallNumber);
    if (nextResult) FileName = *nextResult;
  }
};

// Chooses the folder the test set, or cancels; keeps every request as "prompt|start".
class FakeFolderPicker : public FolderPicker {
 public:
  QString answer;
  QStringList requests;
  QString BrowseForFolder(const QString& prompt, const QString& startFolder) override {
    requests << prompt + u'|' + startFolder;
    return answer;
  }
};

class RecordingLauncher : public Launcher {
 public:
  QList<QUrl> opened;
  std::function<void(const QUrl&)> onOpen;  // may throw, as a launch that fails
  LaunchFailure failure;                    // what every launch comes to
  LaunchFailure openUrl(const QUrl& url) override {
    opened << url;
    if (onOpen) onOpen(url);
    return failure;
  }
};

class FixedRandom : public RandomSource {
 public:
  double value = 0.5;
  double next() override { return value; }
};

}  // namespace ferrowend::testing
