#include "cli/LeftOutName.h"

#include <QString>

namespace ferrowend::cli {
namespace {

qsizetype sequenceLength(uchar lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

QByteArray LeftOutNameMessage(const QByteArray& path) {
  QByteArray shown;
  for (qsizetype at = 0; at < path.size();) {
    const auto lead = uchar(path[at]);
    const QByteArray sequence = path.mid(at, sequenceLength(lead));
    // Qt's decoder knows overlong forms, surrogates and the upper bound: a sequence is valid when it
    // comes back from a round trip unchanged.
    if (lead < 0x80 || QString::fromUtf8(sequence).toUtf8() == sequence) {
      shown += sequence;
      at += sequence.size();
    } else {
      shown += "\\x" + QByteArray::number(lead, 16).toUpper().rightJustified(2, '0');
      ++at;
    }
  }
  return "ferrowend-search: " + shown + ": left out, the name is not valid UTF-8\n";
}

}  // namespace ferrowend::cli
