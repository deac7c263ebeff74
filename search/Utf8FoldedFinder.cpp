#include "search/Utf8FoldedFinder.h"

#include "search/CaseFolding.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <algorithm>
#include <array>

namespace ferrowend {
namespace {

// Every character that lowers onto another, by what it lowers onto: a walk of the 16-bit range, once
// per process.
const QHash<char16_t, std::vector<char16_t>>& othersLoweringOnto() {
  static const QHash<char16_t, std::vector<char16_t>> table = [] {
    QHash<char16_t, std::vector<char16_t>> found;
    for (char32_t ch = 0; ch <= 0xFFFF; ++ch) {
      const auto unit = static_cast<char16_t>(ch);
      if (QChar::isSurrogate(ch)) continue;
      const char16_t lowered = LowerUnit(unit);
      if (lowered != unit) found[lowered].push_back(unit);
    }
    return found;
  }();
  return table;
}

std::string utf8Of(QStringView units) {
  return units.toString().toStdString();
}

bool isAsciiLetter(char16_t unit) {
  return unit < 0x80 && QChar::isLetter(static_cast<char32_t>(unit));
}

// The forms matching one lowered character: itself when it lowers onto itself, and every character
// lowering onto it. An ASCII letter's capital is its own form folded; a non-ASCII one is a form apart.
std::vector<std::string> formsOf(char16_t lowered) {
  std::vector<std::string> forms;
  if (LowerUnit(lowered) == lowered) forms.push_back(utf8Of(QStringView(&lowered, 1)));
  const auto& others = othersLoweringOnto();
  const auto found = others.constFind(lowered);
  if (found == others.cend()) return forms;
  for (const char16_t other : *found) {
    if (isAsciiLetter(lowered) && other < 0x80) continue;
    forms.push_back(utf8Of(QStringView(&other, 1)));
  }
  return forms;
}

bool formAt(std::string_view text, std::size_t at, const std::string& form) {
  if (at > text.size() || text.size() - at < form.size()) return false;
  const auto& fold = AsciiFold();
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (fold[static_cast<unsigned char>(text[at + i])] != static_cast<unsigned char>(form[i])) return false;
  }
  return true;
}

// Finds in one pass where a run of characters may occur when the forms of each share one length: each
// byte of the run accepts the bytes any form has there (an ASCII letter in either case). Bytes accepted
// together at one place are joined into one class, so a class may accept a little more than a place
// needs; the match is checked after. None when the run holds forms of unlike lengths, or a class grows
// past what the finder probes in vectors.
std::optional<ByteFinder> placeClassFinder(const std::vector<std::vector<std::string>>& characters,
                                           std::size_t first, std::size_t last) {
  std::array<std::uint8_t, 256> parent{};
  for (int b = 0; b < 256; ++b) parent[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
  auto root = [&](std::uint8_t b) {
    while (parent[b] != b) b = parent[b];
    return b;
  };
  auto join = [&](std::uint8_t a, std::uint8_t b) {
    const std::uint8_t ra = root(a), rb = root(b);
    parent[std::max(ra, rb)] = std::min(ra, rb);
  };
  std::vector<std::uint8_t> places;
  for (std::size_t k = first; k < last; ++k) {
    const auto& forms = characters[k];
    for (std::size_t j = 0; j < forms.front().size(); ++j) {
      const auto byte = static_cast<std::uint8_t>(forms.front()[j]);
      for (const std::string& form : forms) {
        if (form.size() != forms.front().size()) return std::nullopt;
        join(byte, static_cast<std::uint8_t>(form[j]));
      }
      if (byte >= 'a' && byte <= 'z') join(byte, static_cast<std::uint8_t>(byte - 'a' + 'A'));
      places.push_back(byte);
    }
  }
  ByteFinder::ClassTable classes{};
  std::array<int, 256> members{};
  for (int b = 0; b < 256; ++b) {
    classes[static_cast<std::size_t>(b)] = root(static_cast<std::uint8_t>(b));
    ++members[classes[static_cast<std::size_t>(b)]];
  }
  std::string pattern;
  for (const std::uint8_t byte : places) {
    if (members[classes[byte]] > 4) return std::nullopt;
    pattern.push_back(static_cast<char>(classes[byte]));
  }
  return ByteFinder(std::move(pattern), classes);
}

}  // namespace

std::optional<Utf8FoldedFinder> Utf8FoldedFinder::compile(QStringView loweredTerm) {
  if (loweredTerm.isEmpty() || !loweredTerm.isValidUtf16()) return std::nullopt;
  std::vector<Forms> characters;
  for (qsizetype i = 0; i < loweredTerm.size(); ++i) {
    if (QChar::isHighSurrogate(loweredTerm[i].unicode())) {
      // No unit of a pair has a case: the character matches only itself.
      characters.push_back({utf8Of(loweredTerm.mid(i, 2))});
      ++i;
    } else {
      characters.push_back(formsOf(loweredTerm[i].unicode()));
    }
  }
  return Utf8FoldedFinder(std::move(characters));
}

Utf8FoldedFinder::Utf8FoldedFinder(std::vector<Forms> characters) : characters_(std::move(characters)) {
  for (const Forms& forms : characters_) {
    if (forms.empty()) return;  // a character nothing lowers onto: the term occurs nowhere
    formsDifferInLength_ =
        formsDifferInLength_ || std::any_of(forms.begin(), forms.end(), [&](const std::string& f) {
          return f.size() != forms.front().size();
        });
  }
  // The anchor: the run of characters whose shortest combined form is longest, within a few
  // combinations; fewer combinations when that ties.
  std::size_t bestFirst = 0, bestLength = 1, bestShortest = 0, bestCount = MostAnchors + 1;
  for (std::size_t first = 0; first < characters_.size(); ++first) {
    std::size_t count = 1, shortest = 0;
    for (std::size_t last = first; last < characters_.size(); ++last) {
      const Forms& forms = characters_[last];
      count *= forms.size();
      if (count > MostAnchors) break;
      shortest +=
          std::min_element(forms.begin(), forms.end(), [](const std::string& a, const std::string& b) {
            return a.size() < b.size();
          })->size();
      if (shortest > bestShortest || (shortest == bestShortest && count < bestCount)) {
        bestFirst = first;
        bestLength = last - first + 1;
        bestShortest = shortest;
        bestCount = count;
      }
    }
  }
  // A longer anchor still when a run's forms share their lengths: one pass finds it by byte classes.
  std::size_t runFirst = 0, runBytes = 0, bestRunFirst = 0, bestRunLength = 0, bestRunBytes = 0;
  for (std::size_t k = 0; k < characters_.size(); ++k) {
    const Forms& forms = characters_[k];
    const bool sameLength = std::all_of(
        forms.begin(), forms.end(), [&](const std::string& f) { return f.size() == forms.front().size(); });
    if (!sameLength) {
      runFirst = k + 1;
      runBytes = 0;
      continue;
    }
    runBytes += forms.front().size();
    if (runBytes > bestRunBytes) {
      bestRunFirst = runFirst;
      bestRunLength = k + 1 - runFirst;
      bestRunBytes = runBytes;
    }
  }
  if (bestRunBytes > 0 && bestRunBytes >= bestShortest) {
    if (auto finder = placeClassFinder(characters_, bestRunFirst, bestRunFirst + bestRunLength)) {
      anchorFirst_ = bestRunFirst;
      anchors_.push_back(std::move(*finder));
      return;
    }
  }
  anchorFirst_ = bestFirst;
  std::vector<std::string> patterns{std::string()};
  for (std::size_t k = bestFirst; k < bestFirst + bestLength; ++k) {
    std::vector<std::string> longer;
    for (const std::string& start : patterns) {
      for (const std::string& form : characters_[k]) longer.push_back(start + form);
    }
    patterns = std::move(longer);
  }
  for (std::string& pattern : patterns) anchors_.emplace_back(std::move(pattern), AsciiFold());
}

// From the anchor's place, the term's characters after it and then those before it, each in one of its
// forms. UTF-8 is prefix-free and every form begins a character, so at most one form fits each place.
bool Utf8FoldedFinder::matchesAround(std::string_view text, std::size_t anchorAt, std::size_t& start) const {
  std::size_t at = anchorAt;
  for (std::size_t k = anchorFirst_; k < characters_.size(); ++k) {
    const Forms& forms = characters_[k];
    const auto form =
        std::find_if(forms.begin(), forms.end(), [&](const std::string& f) { return formAt(text, at, f); });
    if (form == forms.end()) return false;
    at += form->size();
  }
  at = anchorAt;
  for (std::size_t k = anchorFirst_; k-- > 0;) {
    const Forms& forms = characters_[k];
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const std::string& f) {
      return f.size() <= at && formAt(text, at - f.size(), f);
    });
    if (form == forms.end()) return false;
    at -= form->size();
  }
  start = at;
  return true;
}

bool Utf8FoldedFinder::mayOccurIn(std::string_view bytes) const {
  return std::any_of(anchors_.begin(), anchors_.end(),
                     [&](const ByteFinder& anchor) { return anchor.find(bytes, 0) != ByteFinder::npos; });
}

void Utf8FoldedFinder::findAll(std::string_view text, std::vector<std::size_t>& starts) const {
  std::vector<std::size_t> anchored;
  for (const ByteFinder& anchor : anchors_) {
    for (std::size_t at = anchor.find(text, 0); at != ByteFinder::npos; at = anchor.find(text, at + 1)) {
      anchored.push_back(at);
    }
  }
  if (anchors_.size() > 1) std::sort(anchored.begin(), anchored.end());
  const std::size_t first = starts.size();
  for (const std::size_t at : anchored) {
    std::size_t start = 0;
    if (matchesAround(text, at, start)) starts.push_back(start);
  }
  // Characters before the anchor whose forms differ in length can put a later anchor's match first.
  if (formsDifferInLength_) std::sort(starts.begin() + static_cast<std::ptrdiff_t>(first), starts.end());
}

}  // namespace ferrowend
