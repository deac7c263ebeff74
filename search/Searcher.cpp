#include "search/Searcher.h"

#include "platform/CodePage1252.h"

#include <QHash>

namespace ferrowend {
namespace {

// One character to one character: a mapping that would leave the 16-bit range keeps the character.
char16_t lowerUnit(char16_t ch) {
  const char32_t lowered = QChar::toLower(static_cast<char32_t>(ch));
  return lowered > 0xFFFF ? ch : static_cast<char16_t>(lowered);
}

// Each byte's class is the smallest byte whose lowered character is the same; `classOfLowered` finds
// the class of a lowered character.
struct CaseClasses {
  ByteFinder::ClassTable table{};
  QHash<char16_t, std::uint8_t> classOfLowered;
};

CaseClasses buildCaseClasses() {
  CaseClasses classes;
  for (int b = 0; b < 256; ++b) {
    const char16_t lowered = lowerUnit(cp1252::toUnicode(static_cast<unsigned char>(b)));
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

}  // namespace

Searcher::Searcher(QStringView term, bool ignoreCase)
    : term_(ignoreCase ? lowerCased(term) : term.toString()), ignoreCase_(ignoreCase) {
  if (term_.isEmpty()) return;
  bytes_ = ignoreCase ? compileIgnoringCase(term_) : compileExact(term_);
}

QString Searcher::lowerCased(QStringView text) {
  QString lowered(text.size(), Qt::Uninitialized);
  QChar* out = lowered.data();
  for (QChar ch : text) *out++ = QChar(lowerUnit(ch.unicode()));
  return lowered;
}

}  // namespace ferrowend
