#include "search/Searcher.h"

#include "platform/CodePage1252.h"
#include "search/CaseFolding.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace ferrowend {
namespace {

// Each byte's class is the smallest byte whose lowered character is the same; `classOfLowered` finds
// the class of a lowered character.
struct CaseClasses {
  ByteFinder::ClassTable table{};
  QHash<char16_t, std::uint8_t> classOfLowered;
};

CaseClasses buildCaseClasses() {
  CaseClasses classes;
  for (int b = 0; b < 256; ++b) {
    const char16_t lowered = LowerUnit(cp1252::toUnicode(static_cast<unsigned char>(b)));
    const auto found = classes.classOfLowered.constFind(lowered);
    const auto id = found != classes.classOfLowered.cend() ? *found : static_cast<std::uint8_t>(b);
    classes.classOfLowered.insert(lowered, id);
    classes.table[static_cast<std::size_t>(b)] = id;
  }
  return classes;
}

// The same for every term, and a 256-entry walk through the case mapping: built once per process.
const CaseClasses& caseClasses() {
  static const CaseClasses classes = buildCaseClasses();
  return classes;
}

std::optional<ByteFinder> compileExact(QStringView term) {
  std::string pattern;
  pattern.reserve(static_cast<std::size_t>(term.size()));
  for (QChar ch : term) {
    const auto byte = cp1252::fromUnicode(ch.unicode());
    if (!byte) return std::nullopt;
    pattern.push_back(static_cast<char>(*byte));
  }
  return ByteFinder(std::move(pattern));
}

std::optional<ByteFinder> compileIgnoringCase(QStringView loweredTerm) {
  const CaseClasses& classes = caseClasses();
  std::string pattern;
  pattern.reserve(static_cast<std::size_t>(loweredTerm.size()));
  for (QChar ch : loweredTerm) {
    const auto found = classes.classOfLowered.constFind(ch.unicode());
    if (found == classes.classOfLowered.cend()) return std::nullopt;
    pattern.push_back(static_cast<char>(*found));
  }
  return ByteFinder(std::move(pattern), classes.table);
}

// The characters outside ASCII whose lower case is ASCII (the Kelvin sign, capital I with a dot), found
// by walking the case mapping once per process.
const std::vector<char16_t>& loweredIntoAscii() {
  static const std::vector<char16_t> characters = [] {
    std::vector<char16_t> found;
    for (char32_t ch = 0x80; ch <= 0xFFFF; ++ch) {
      if (LowerUnit(static_cast<char16_t>(ch)) < 0x80) found.push_back(static_cast<char16_t>(ch));
    }
    return found;
  }();
  return characters;
}

// Whether ignoring case leaves every character of the lowered term outside ASCII as the only one that
// matches it: it lowers onto itself and nothing else lowers onto it (a dash, CJK, either half of a pair).
// Its UTF-8 bytes are then found as they are.
bool caselessOutsideAscii(QStringView loweredTerm) {
  static const std::vector<bool> loweredOntoByAnother = [] {
    std::vector<bool> marked(0x10000, false);
    for (char32_t ch = 0; ch <= 0xFFFF; ++ch) {
      const char16_t lowered = LowerUnit(static_cast<char16_t>(ch));
      if (lowered != ch) marked[lowered] = true;
    }
    return marked;
  }();
  return std::all_of(loweredTerm.begin(), loweredTerm.end(), [](QChar ch) {
    return ch.unicode() < 0x80 ||
           (LowerUnit(ch.unicode()) == ch.unicode() && !loweredOntoByAnother[ch.unicode()]);
  });
}

}  // namespace

Searcher::Searcher(QStringView term, bool ignoreCase)
    : term_(ignoreCase ? lowerCased(term) : term.toString()), ignoreCase_(ignoreCase) {
  if (term_.isEmpty()) return;
  asciiTerm_ = std::all_of(term_.begin(), term_.end(), [](QChar ch) { return ch.unicode() < 0x80; });
  bytes_ = ignoreCase ? compileIgnoringCase(term_) : compileExact(term_);
  if (!ignoreCase) {
    // A lone half of a pair could match half of a four-byte sequence, which bytes cannot show.
    if (QStringView(term_).isValidUtf16()) utf8_ = ByteFinder(term_.toStdString());
  } else if (caselessOutsideAscii(term_) && QStringView(term_).isValidUtf16()) {
    // Ignoring case then changes only ASCII letters, which fold byte by byte.
    utf8_ = ByteFinder(term_.toStdString(), AsciiFold());
    for (const char16_t ch : loweredIntoAscii()) {
      if (term_.contains(QChar(LowerUnit(ch)))) foldedToAscii_.emplace_back(QString(QChar(ch)).toStdString());
    }
  }
  if (ignoreCase && (!utf8_ || !foldedToAscii_.empty())) folded_ = Utf8FoldedFinder::compile(term_);
}

bool Searcher::mayOccurIn(std::string_view bytes) const {
  // Decoding makes U+FFFD of broken bytes that hold none of its own.
  if (term_.contains(QChar::ReplacementCharacter)) return true;
  if (bytes_ && bytes_->find(bytes, 0) != ByteFinder::npos) return true;
  if (folded_) return folded_->mayOccurIn(bytes);
  // An ASCII term has the same bytes in both readings, and they were just looked for.
  if (utf8_) return !(bytes_ && asciiTerm_) && utf8_->find(bytes, 0) != ByteFinder::npos;
  // Searched decoded, or not at all when the term is empty.
  return !term_.isEmpty();
}

bool Searcher::mustDecode(std::string_view text) const {
  return std::any_of(foldedToAscii_.begin(), foldedToAscii_.end(),
                     [&](const ByteFinder& finder) { return finder.find(text, 0) != ByteFinder::npos; });
}

QString Searcher::decodedUtf8(std::string_view bytes) {
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString Searcher::lowerCased(QStringView text) {
  QString lowered(text.size(), Qt::Uninitialized);
  QChar* out = lowered.data();
  for (QChar ch : text) *out++ = QChar(LowerUnit(ch.unicode()));
  return lowered;
}

}  // namespace ferrowend
