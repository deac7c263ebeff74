#pragma once

#include "platform/LaunchFailure.h"

#include <QString>

#include <gio/gio.h>

namespace ferrowend {

// Starts the application on a file or folder, in the root folder as the designed launches start
// applications. A desktop entry's Exec line is expanded by GIO with the path as one argument, never
// through a shell. GIO's own words say why it could not be started.
LaunchFailure LaunchApplication(GAppInfo* application, const QString& path);

// The application the desktop has for the file's or folder's type, as xdg-open would choose it.
LaunchFailure OpenInDefaultApplication(const QString& path);

}  // namespace ferrowend
