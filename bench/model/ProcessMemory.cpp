/*
 * Reads this process's current and peak resident size from /proc/self/status, turning each kB
 * figure into bytes; a field that is absent, or a file that cannot be opened, leaves zero.
 */
#include "ProcessMemory.h"

#include <QFile>
#include <QList>

namespace ferrowend::bench {
namespace {

// A status line reads "VmRSS:\t  123456 kB".
qint64 Kilobytes(const QByteArray& line) {
  // simplified() collapses the tab and spaces, so the second field of "VmRSS:\t  123456 kB" is
  // 123456, which gives 126418944 bytes.
  const QList<QByteArray> fields = line.simplified().split(' ');
  return fields.size() >= 2 ? fields[1].toLongLong() * 1024 : 0;
}

}  // namespace

ProcessMemory ReadProcessMemory() {
  ProcessMemory memory;
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return memory;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) memory.resident = Kilobytes(line);
    if (line.startsWith("VmHWM:")) memory.peakResident = Kilobytes(line);
  }
  return memory;
}

}  // namespace ferrowend::bench
