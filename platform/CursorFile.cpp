#include "platform/CursorFile.h"

#include "platform/Failure.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>

namespace ferrowend {
namespace {

quint16 word(const QByteArray& bytes, qsizetype at) {
  return static_cast<quint16>(static_cast<unsigned char>(bytes[at]) |
                              (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

QCursor LoadCursorFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Failure(file.errorString());
  QByteArray bytes = file.readAll();
  // Header: reserved, type (1 icon, 2 cursor), count; the first entry holds the hot spot of a cursor.
  constexpr qsizetype HeaderAndEntry = 6 + 16;
  if (bytes.size() < HeaderAndEntry || word(bytes, 0) != 0 || (word(bytes, 2) != 1 && word(bytes, 2) != 2)) {
    throw Failure(QStringLiteral("Invalid picture"), 481);
  }
  const bool isCursor = word(bytes, 2) == 2;
  const int hotX = isCursor ? word(bytes, 10) : -1;
  const int hotY = isCursor ? word(bytes, 12) : -1;
  // Qt's reader takes icon files; a cursor file differs only in its type and the hot spot fields.
  bytes[2] = 1;
  if (isCursor) {
    bytes[10] = 1;  // planes
    bytes[11] = 0;
    bytes[12] = 0;  // bits per pixel: taken from the image's own header
    bytes[13] = 0;
  }
  QImage image;
  if (!image.loadFromData(bytes, "ICO")) throw Failure(QStringLiteral("Invalid picture"), 481);
  return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

}  // namespace ferrowend
