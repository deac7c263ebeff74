#pragma once

#include "platform/LaunchFailure.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ferrowend {

// Opens files in the desktop's text editor. Nothing waits for the editor.
class Editor {
 public:
  virtual ~Editor() = default;
  virtual LaunchFailure open(const QString& path) = 0;

  // The launches that open these files, each a list of files one start of an application receives.
  // Here one launch per file, in the order given.
  virtual QList<QStringList> launches(const QStringList& paths) {
    QList<QStringList> each;
    for (const QString& path : paths) each.append(QStringList{path});
    return each;
  }
  // Opens the files of one launch; what each file came to, in the order given.
  virtual QList<LaunchFailure> openTogether(const QStringList& paths) {
    QList<LaunchFailure> failures;
    for (const QString& path : paths) failures.append(open(path));
    return failures;
  }
};

}  // namespace ferrowend
