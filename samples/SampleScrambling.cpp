#include "samples/SampleScrambling.h"

#include "platform/CodePage1252.h"

#include <string_view>

namespace ferrowend {
namespace {

constexpr int CodeRange = 255;

template <class Combine>
QByteArray combineWithKey(QByteArrayView codes, QByteArrayView key, const std::function<void()>& yield,
                          Combine combine) {
  QByteArray result;
  result.reserve(codes.size());
  qsizetype keyPosition = 0;
  for (const char code : codes) {
    if (yield) yield();
    const int k = key.isEmpty() ? 0 : static_cast<unsigned char>(key[keyPosition]);
    if (!key.isEmpty()) keyPosition = (keyPosition + 1) % key.size();
    result.append(static_cast<char>(combine(static_cast<unsigned char>(code), k)));
  }
  return result;
}

}  // namespace

QByteArray ScrambleBytes(QByteArrayView codes, QByteArrayView key, const std::function<void()>& yield) {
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
  const QByteArray scrambled = ScrambleBytes(text.toUtf8(), key.toUtf8(), yield);
  return cp1252::decode(std::string_view(scrambled.constData(), static_cast<std::size_t>(scrambled.size())));
}

QString UnscrambleText(const QString& text, const QString& key, const std::function<void()>& yield) {
  return QString::fromUtf8(UnscrambleBytes(cp1252::encode(text), key.toUtf8(), yield));
}

}  // namespace ferrowend
