#pragma once

#include "platform/LaunchFailure.h"

#include <QString>
#include <QStringList>

#include <gio/gio.h>

namespace ferrowend {

// Starts the application on files or folders, in the root folder as the designed launches start
// applications. A desktop entry's Exec line is expanded by GIO with each path as one argument, never
// through a shell: an entry that takes a list (%F, %U) is started once for all of them, one that takes
// a single file (%f, %u) once per path. GIO's own words say why it could not be started.
LaunchFailure LaunchApplication(GAppInfo* application, const QStringList& paths);

// The application the desktop has for the file's or folder's type, as xdg-open would choose it; null,
// with GIO's words in reason, when there is none. The caller owns the reference.
GAppInfo* DefaultApplication(const QString& path, QString& reason);

// Starts that application on the file or folder.
LaunchFailure OpenInDefaultApplication(const QString& path);

}  // namespace ferrowend
