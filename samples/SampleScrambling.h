#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace ferrowend {

// The fixed key the stored sample list is scrambled with.
inline constexpr char16_t SampleKey[] = u"mirvalos";

// Each code plus the key's code at the same position (the key repeating), less 255 when the sum passes
// 255; `yield` is called once per code. Codes 1 to 255 come back whole; a code 0 comes back as 255.
QByteArray ScrambleBytes(QByteArrayView codes, QByteArrayView key, const std::function<void()>& yield = {});
QByteArray UnscrambleBytes(QByteArrayView codes, QByteArrayView key, const std::function<void()>& yield = {});

// The text is scrambled as its UTF-8 bytes, and the scrambled codes are Windows-1252 characters, so a
// path outside that code page keeps every character; an ASCII text has the same codes either way.
QString ScrambleText(const QString& text, const QString& key, const std::function<void()>& yield = {});
QString UnscrambleText(const QString& text, const QString& key, const std::function<void()>& yield = {});

// A list of paths as one scrambled text: the paths joined by "|", scrambled as by ScrambleText. A "|"
// inside a path is kept as C1 BC, the overlong form of "|" that no UTF-8 text holds: a list without it
// is stored as it always was, a list stored before reads the same, and every path comes back whole. A
// path is never empty.
QString ScramblePathList(const QStringList& paths, const QString& key,
                         const std::function<void()>& yield = {});
QStringList UnscramblePathList(const QString& text, const QString& key,
                               const std::function<void()>& yield = {});

}  // namespace ferrowend
