#pragma once

#include <QByteArray>

namespace ferrowend::cli {

// The line that tells of a file or folder a scan leaves out because its name is not valid UTF-8. The
// path comes with each byte that breaks UTF-8 written as \xHH, so that it can be found and typed.
QByteArray LeftOutNameMessage(const QByteArray& path);

}  // namespace ferrowend::cli
