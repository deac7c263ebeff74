/*
 * Scrambles UTF-8 bytes against a repeating key and stores them as text, one character per byte
 * through code page 1252, and undoes both steps. Path lists are joined with '|' before scrambling,
 * any '|' inside a path first replaced by BarInPath, and are split and restored after
 * unscrambling.
 */
#include "samples/SampleScrambling.h"

#include "platform/CodePage1252.h"

#include <string_view>

namespace ferrowend {
namespace {

constexpr int CodeRange = 255;
constexpr char PathSeparator = '|';
constexpr char BarInPath[] = "\xC1\xBC";

template <class Combine>
QByteArray combineWithKey(QByteArrayView codes, QByteArrayView key, const std::function<void()>& yield,
                          Combine combine) {
  QByteArray result;
  result.reserve(codes.size());
  qsizetype keyPosition = 0;
  for (const char code : codes) {
    if (yield) yield();
    // The key position wraps to 0 after its last byte; an empty key combines every code with 0.
    // yield runs once per byte.
    const int k = key.isEmpty() ? 0 : static_cast<unsigned char>(key[keyPosition]);
    if (!key.isEmpty()) keyPosition = (keyPosition + 1) % key.size();
    result.append(static_cast<char>(combine(static_cast<unsigned char>(code), k)));
  }
  return result;
}

// The scrambled codes as the stored text holds them, and back.
QString storedText(const QByteArray& codes) {
  return cp1252::decode(std::string_view(codes.constData(), static_cast<std::size_t>(codes.size())));
}

QByteArray storedCodes(const QString& text) {
  return cp1252::encode(text);
}

}  // namespace

QByteArray ScrambleBytes(QByteArrayView codes, QByteArrayView key, const std::function<void()>& yield) {
  // Sums wrap by CodeRange, not 256: code 200 with key byte 100 gives 300 - 255 = 45, and
  // UnscrambleBytes turns 45 - 100 = -55 back into 200.
  return combineWithKey(codes, key, yield, [](int c, int k) {
    const int v = c + k;
    return v > CodeRange ? v - CodeRange : v;
  });
}

QByteArray UnscrambleBytes(QByteArrayView codes, QByteArrayView key, const std::function<void()>& yield) {
  return combineWithKey(codes, key, yield, [](int d, int e) {
    const int v = d - e;
    return v <= 0 ? v + CodeRange : v;
  });
}

QString ScrambleText(const QString& text, const QString& key, const std::function<void()>& yield) {
  return storedText(ScrambleBytes(text.toUtf8(), key.toUtf8(), yield));
}

QString UnscrambleText(const QString& text, const QString& key, const std::function<void()>& yield) {
  return QString::fromUtf8(UnscrambleBytes(storedCodes(text), key.toUtf8(), yield));
}

QString ScramblePathList(const QStringList& paths, const QString& key, const std::function<void()>& yield) {
  QByteArray plain;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    if (i > 0) plain += PathSeparator;
    // After this replacement the separators are the only '|' bytes, so splitting gives back the
    // paths as given.
    plain += paths[i].toUtf8().replace(PathSeparator, BarInPath);
  }
  return storedText(ScrambleBytes(plain, key.toUtf8(), yield));
}

QStringList UnscramblePathList(const QString& text, const QString& key, const std::function<void()>& yield) {
  const QByteArray plain = UnscrambleBytes(storedCodes(text), key.toUtf8(), yield);
  QStringList paths;
  // An empty list scrambles to nothing; without this return, split would give one empty path.
  if (plain.isEmpty()) return paths;
  for (QByteArray& path : plain.split(PathSeparator))
    paths << QString::fromUtf8(path.replace(BarInPath, QByteArrayView(&PathSeparator, 1)));
  return paths;
}

}  // namespace ferrowend
