/*
 * Checks that each sheet of a written workbook was stored whole: the zip is opened once, each
 * sheet is located by its fixed name and read to its end, and checking stops at the first sheet
 * that fails.
 */
#include "platform/WrittenSheets.h"

#include <QByteArray>
#include <QFile>

#include <minizip/unzip.h>

#include <string>

namespace ferrowend {
namespace {

bool SheetIsWhole(unzFile zip, int sheet, long long rowBytes) {
  const std::string name = "xl/worksheets/sheet" + std::to_string(sheet) + ".xml";
  if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return false;
  static constexpr char End[] = "</worksheet>";
  constexpr int EndSize = sizeof End - 1;
  QByteArray buffer(1 << 16, '\0');
  QByteArray tail;
  long long size = 0;
  int read = 0;
  while ((read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    size += read;
    // Keeps only the last twelve bytes read, across reads, so a closing tag split between two 64
    // KiB reads is still matched.
    tail = QByteArray(tail + buffer.left(read)).right(EndSize);
  }
  // Closing checks the checksum of what was read.
  const bool readWhole = read == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
  return readWhole && size > rowBytes && tail == End;
}

}  // namespace

bool SheetsAreWhole(const QString& path, const std::vector<long long>& rowBytes) {
  unzFile zip = unzOpen64(QFile::encodeName(path).constData());
  if (!zip) return false;
  bool whole = true;
  for (std::size_t i = 0; i < rowBytes.size() && whole; ++i)
    whole = SheetIsWhole(zip, static_cast<int>(i + 1), rowBytes[i]);
  unzClose(zip);
  return whole;
}

}  // namespace ferrowend
