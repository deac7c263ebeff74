#pragma once

#include <QString>
#include <QStringList>

// The file readers. Both throw Failure when the file cannot be found, opened or read; neither returns an
// empty list (an empty file gives one empty element).
namespace ferrowend {

// The file's text in chunks of at most 65,536 characters.
QStringList ReadFileChunks(const QString& path);
// The file's lines without their endings (CR LF, LF or CR); a final line ending adds no empty line.
QStringList ReadFileLines(const QString& path);

}  // namespace ferrowend
