// The stored sample list against its contract: any list of paths comes back whole, and a list whose paths
// hold no "|" is stored exactly as the plain "|"-joined text always was.
#include "FuzzCheck.h"
#include "samples/SampleScrambling.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

using namespace ferrowend;

// The input's pieces between NUL bytes, each read as UTF-8, as the file system's names are (so a path
// holds no lone surrogate and no NUL); a path is never empty.
QStringList pathsOf(const std::uint8_t* data, std::size_t size) {
  QStringList paths;
  for (const QByteArray& piece :
       QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0')) {
    if (!piece.isEmpty()) paths << QString::fromUtf8(piece);
  }
  return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QStringList paths = pathsOf(data, size);
  const QString key = QString::fromUtf16(SampleKey);
  const QString stored = ScramblePathList(paths, key);
  FUZZ_CHECK(UnscramblePathList(stored, key) == paths);
  if (!paths.join(QString()).contains(u'|')) FUZZ_CHECK(stored == ScrambleText(paths.join(u'|'), key));
  return 0;
}
