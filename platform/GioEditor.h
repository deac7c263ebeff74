#pragma once

#include "platform/Editor.h"

namespace ferrowend {

// The desktop's default application for text/plain, found and started as the desktop does it (GIO
// expands the entry's Exec line with each path as one argument, never through a shell); the application
// for the file's own type when there is none or it cannot start. Nothing waits for the editor.
//
// Many files go to an application in one start when its entry takes a list (%F or %U): the files are
// grouped per application, each group launched where its first file stands in the order given, its
// files in their order. An application that takes one file at a time gets one launch per file, each at
// the file's own place. Files the editor could not take are grouped the same way for their own types'
// applications.
class GioEditor : public Editor {
 public:
  LaunchFailure open(const QString& path) override;
  QList<QStringList> launches(const QStringList& paths) override;
  QList<LaunchFailure> openTogether(const QStringList& paths) override;
};

}  // namespace ferrowend
