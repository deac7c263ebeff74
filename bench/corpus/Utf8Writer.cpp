/*
 * Generates UTF-8 HTML pages one word at a time. Every word of prose, headings, links, cells and
 * titles comes from nextWord, which first asks plantedOrNull whether a planted spelling is due at
 * the current count of bytes written. writeDocument draws the settings for one document: main
 * script, line ends, wrap column and the rare-term shares. It then writes either a stub, or a
 * head, a run of blocks up to the tail reserve, and the footer. The byte schedules and the span
 * count carry over from one document to the next, while writeDocument resets the per-document rare
 * fields on each call.
 */
#include "Utf8Writer.h"

#include "PlantedTerms.h"

#include <cctype>
#include <limits>
#include <string>
#include <utility>

namespace ferrowend::bench {
namespace {

// The footer and closing tags of a document, kept free so the document ends near its size.
constexpr std::uint64_t TailBytes = 200;
// A full page's head, navigation and footer take 900 to 1,800 bytes; below this a document is a stub, and
// its closing tags after the last word take about this many.
constexpr std::uint64_t StubBelowBytes = 1200;
constexpr std::uint64_t StubTailBytes = 24;
// The other spellings come on top of the exact rates: about 1/4 more rare terms and cased words, 1/8
// more common words, 1/50 more spans in legacy upper-case markup.
constexpr double RareOtherGap = 4 * BytesPerMiB;
// Dividing by the exact rate makes the other spellings a fixed fraction of it: if commonPerMiB
// were 64, the exact word's mean gap would be 16 KiB and this one 128 KiB, one other spelling per
// eight exact ones.
constexpr double CommonOtherGap = 8 * BytesPerMiB / Utf8PlantedTerms::commonPerMiB;
constexpr double CasedOtherGap = 4 * BytesPerMiB / Utf8PlantedTerms::casedPerMiB;
// Upper-case spans follow only this schedule, and word checks it only after the exact-case span
// count has met its target.
constexpr double TagOtherGap = 50 * BytesPerMiB / Utf8PlantedTerms::tagPerMiB;

constexpr std::string_view RareOthers[] = {"ZephyrQuartz", "ZEPHYRQUARTZ", "Zephyrquartz"};
// Repeated entries weight the draw: if pick chooses evenly, the mixed-case spelling comes three
// times in four and the upper-case one once.
constexpr std::string_view CommonOthers[] = {"Lorem", "Lorem", "Lorem", "LOREM"};
constexpr std::string_view CasedOthers[] = {"Данные", "Данные", "ДАННЫЕ"};
constexpr std::string_view InlineTags[] = {"b", "em", "strong", "code", "mark"};
// The period is listed four times, so most sentences end with one.
constexpr std::string_view Enders[] = {".", ".", ".", ".", "!", "?", ":"};
constexpr std::string_view CjkEnders[] = {"。", "。", "。", "！", "？"};
constexpr std::string_view LatinLanguages[] = {"de", "fr", "es", "pl", "cs", "pt"};
constexpr std::string_view CjkLanguages[] = {"zh", "ja", "ko"};

// A gap drawn evenly around its mean, so the spacing varies while the rate holds.
double gap(Random& random, double mean) {
  // For unit() in [0, 1), the gap lies between half and one and a half times the mean, so the
  // average stays the mean: a 64 KiB mean gives 32 to 96 KiB.
  return mean * (0.5 + random.unit());
}

}  // namespace

Utf8Writer::Utf8Writer(std::uint64_t seed, Sink sink, RareTerm rareTerm)
    : MarkupWriter(seed ^ 0x07F8C0DEULL, std::move(sink)), words_(Utf8Vocabulary::instance()) {
  // Each schedule starts one drawn gap into the output rather than at zero; otherwise every term
  // would be due at once and fall on the first words.
  nextRare_ = gap(random_, BytesPerMiB / Utf8PlantedTerms::rarePerMiB);
  nextRareOther_ = gap(random_, RareOtherGap);
  nextCommon_ = gap(random_, BytesPerMiB / Utf8PlantedTerms::commonPerMiB);
  nextCommonOther_ = gap(random_, CommonOtherGap);
  nextCased_ = gap(random_, BytesPerMiB / Utf8PlantedTerms::casedPerMiB);
  nextCasedOther_ = gap(random_, CasedOtherGap);
  nextCaseless_ = gap(random_, BytesPerMiB / Utf8PlantedTerms::caselessPerMiB);
  nextTagOther_ = gap(random_, TagOtherGap);
  // An infinite position never satisfies at >= next in due(), so in this mode the rare term comes
  // only from the per-document schedule that writeDocument sets up.
  if (rareTerm == RareTerm::ByDocument) {
    nextRare_ = std::numeric_limits<double>::infinity();
    nextRareOther_ = std::numeric_limits<double>::infinity();
  }
}

std::string_view Utf8Writer::lineEnd() {
  // MarkupWriter takes its line ends from this override, and writeDocument draws crlf_ anew for
  // each document.
  return crlf_ ? std::string_view("\r\n") : std::string_view("\n");
}

std::string_view Utf8Writer::plantedOrNull() {
  const auto at = static_cast<double>(written());
  // The per-document rare schedule goes first because it holds a fixed count that has to land
  // before the document ends, while the byte schedules can wait for a later word.
  if (rareLeft_ > 0 && at >= nextDocumentRare_) {
    --rareLeft_;
    ++rarePlaced_;
    // The spelling with index k (counting from 0) falls between k+0.5 and k+1.5 shares from the
    // start. With size 1,000,000 and 3 words, a share is 250,000, so the spellings land in
    // 125k–375k, 375k–625k and 625k–875k.
    nextDocumentRare_ =
        documentStart_ + (static_cast<double>(rarePlaced_) + 0.5 + random_.unit()) * rareShare_;
    // Some of the document's spellings are drawn from RareOthers instead of the exact term.
    return random_.chance(750) ? Utf8PlantedTerms::rare : random_.pick(RareOthers);
  }
  // Advancing from the old position rather than from the current byte means a term held back
  // behind another due term is not lost: the backlog goes to later words and the long-run rate
  // holds.
  const auto due = [&](double& next, double mean) {
    if (at < next) return false;
    next += gap(random_, mean);
    return true;
  };
  // Each call returns at most one planted word, in this fixed order, so terms that come due
  // together go to the following words.
  if (due(nextRare_, BytesPerMiB / Utf8PlantedTerms::rarePerMiB)) return Utf8PlantedTerms::rare;
  if (due(nextRareOther_, RareOtherGap)) return random_.pick(RareOthers);
  if (due(nextCommon_, BytesPerMiB / Utf8PlantedTerms::commonPerMiB)) return Utf8PlantedTerms::common;
  if (due(nextCommonOther_, CommonOtherGap)) return random_.pick(CommonOthers);
  if (due(nextCased_, BytesPerMiB / Utf8PlantedTerms::casedPerMiB)) return Utf8PlantedTerms::cased;
  if (due(nextCasedOther_, CasedOtherGap)) return random_.pick(CasedOthers);
  if (due(nextCaseless_, BytesPerMiB / Utf8PlantedTerms::caselessPerMiB)) return Utf8PlantedTerms::caseless;
  return {};
}

std::string_view Utf8Writer::plainWord(Script script) {
  switch (script) {
    case Script::Accented:
      // Accented text mixes accented and plain words, and Cyrillic text takes an English word now
      // and then.
      return random_.chance(450) ? random_.pick(words_.accented) : random_.pick(words_.english);
    case Script::Cyrillic:
      return random_.chance(50) ? random_.pick(words_.english) : random_.pick(words_.cyrillic);
    case Script::Greek:
      return random_.pick(words_.greek);
    case Script::Cjk:
      return random_.pick(words_.cjk);
    case Script::Latin:
      break;
  }
  return random_.pick(words_.english);
}

std::string Utf8Writer::nextWord(Script script, bool first) {
  const std::string_view planted = plantedOrNull();
  // Planted spellings are returned unchanged and never capitalized, so their case is the one their
  // schedule chose.
  if (!planted.empty()) return std::string(planted);
  std::string text(plainWord(script));
  // std::toupper sees one byte, so in the C locale only a word starting with an ASCII letter
  // changes; the lead byte of a multi-byte letter stays as it is.
  if (first) text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
  return text;
}

// Words of the title and of the metadata script, where markup has no place.
void Utf8Writer::bareWord(Script script, bool first) {
  const std::string text = nextWord(script, first);
  put(text);
  // column_ counts the title and headline words too, measured in bytes.
  column_ += text.size();
}

void Utf8Writer::word(Script script, bool first) {
  const std::string text = nextWord(script, first);
  // The span target grows with bytes written. If tagPerMiB were 300, the target after 2 MiB would
  // be 600, and every word is wrapped while spans_ (card prices included) lags below it.
  const double spanTarget = Utf8PlantedTerms::tagPerMiB * static_cast<double>(written()) / BytesPerMiB;
  std::string close;
  if (spans_ < spanTarget) {
    put("<span class=\"");
    put(random_.pick(words_.classes));
    put("\">");
    close = "</span>";
    spans_ += 1;
  } else if (static_cast<double>(written()) >= nextTagOther_) {
    put("<SPAN CLASS=\"");
    put(random_.pick(words_.classes));
    put("\">");
    close = "</SPAN>";
    // This uses the same catch-up rule as due(): the next position moves from the old one, not
    // from the current byte.
    nextTagOther_ += gap(random_, TagOtherGap);
  } else if (random_.chance(40)) {
    const std::string_view tag = random_.pick(InlineTags);
    put('<');
    put(tag);
    put('>');
    close = "</" + std::string(tag) + '>';
  }
  put(text);
  put(close);
  // column_ counts word bytes and the spaces added in sentence, never tags or punctuation, so the
  // wrap column measures text.
  column_ += text.size();
}

void Utf8Writer::sentence(Script script) {
  const bool cjk = script == Script::Cjk;
  // CJK sentences get more words because no spaces separate them.
  const auto count = cjk ? random_.between(6, 20) : random_.between(4, 16);
  for (std::uint64_t i = 0; i < count; ++i) {
    word(script, i == 0);
    const bool last = i + 1 == count;
    if (last) {
      put(cjk ? random_.pick(CjkEnders) : random_.pick(Enders));
    } else if (cjk) {
      if (random_.chance(120)) put("、");
    } else if (random_.chance(80)) {
      put(',');
    } else if (random_.chance(30)) {
      put(' ');
      put(random_.pick(words_.marks));
    }
    if (random_.chance(15)) {
      put(' ');
      put(random_.pick(words_.emoji));
    }
    // When wrapping is on and the column is reached, a line break and indent take the place of the
    // space. CJK words otherwise join directly, with a space only after a sentence's last word.
    if (wrapColumn_ != 0 && column_ >= wrapColumn_) {
      newline();
      indent();
    } else if (!cjk || last) {
      put(' ');
      ++column_;
    }
  }
}

Utf8Writer::Script Utf8Writer::pickScript() {
  // If below(100) is even over 0–99, the cuts give Latin 35 in 100, accented 25, Cyrillic 15,
  // Greek 8 and CJK 17.
  const auto kind = random_.below(100);
  if (kind < 35) return Script::Latin;
  if (kind < 60) return Script::Accented;
  if (kind < 75) return Script::Cyrillic;
  if (kind < 83) return Script::Greek;
  return Script::Cjk;
}

void Utf8Writer::attributes() {
  if (random_.chance(500)) {
    put(" class=\"");
    put(random_.pick(words_.classes));
    put(' ');
    put(random_.pick(words_.classes));
    put('"');
  }
  if (random_.chance(200)) put(" id=\"s" + std::to_string(random_.below(100000)) + '"');
  if (random_.chance(150)) put(" data-testid=\"item-" + std::to_string(random_.below(5000)) + '"');
}

void Utf8Writer::link(Script script) {
  put("<a href=\"");
  put(random_.pick(words_.paths));
  put("\">");
  const auto count = random_.between(1, 4);
  for (std::uint64_t i = 0; i < count; ++i) {
    // Words after the first get a space except in CJK, matching sentence.
    if (i > 0 && script != Script::Cjk) put(' ');
    word(script, i == 0);
  }
  put("</a>");
}

void Utf8Writer::paragraph(Script script) {
  indent();
  put("<p");
  attributes();
  put('>');
  const auto count = random_.between(1, 4);
  for (std::uint64_t i = 0; i < count; ++i) {
    sentence(script);
    if (random_.chance(250)) {
      link(script);
      put(' ');
    }
  }
  put("</p>");
  newline();
}

void Utf8Writer::heading(Script script) {
  indent();
  const std::string level = std::to_string(random_.between(2, 4));
  put("<h" + level + " id=\"section-" + std::to_string(random_.below(10000)) + "\">");
  const auto count = random_.between(2, 6);
  for (std::uint64_t w = 0; w < count; ++w) {
    if (w > 0 && script != Script::Cjk) put(' ');
    word(script, w == 0);
  }
  put("</h" + level + '>');
  newline();
}

void Utf8Writer::list(Script script) {
  indent();
  put("<ul class=\"");
  put(random_.pick(words_.classes));
  put("\">");
  newline();
  // depth_ is raised for the items and restored before the closing tag is written.
  ++depth_;
  const auto items = random_.between(3, 10);
  for (std::uint64_t i = 0; i < items; ++i) {
    indent();
    put("<li>");
    link(script);
    put("</li>");
    newline();
  }
  --depth_;
  line("</ul>");
}

void Utf8Writer::card(Script script) {
  line("<div class=\"card shadow rounded-lg\">");
  ++depth_;
  line("<div class=\"card-body\">");
  ++depth_;
  heading(script);
  paragraph(script);
  indent();
  // Prices are spans too, and count towards the rate.
  const std::string cents = std::to_string(random_.between(10, 99));
  const std::string units = std::to_string(random_.below(5000));
  put("<span class=\"price\">" + units + ',' + cents + (random_.chance(500) ? "\u00A0€" : " ₽") +
      "</span>");
  // The count is raised by hand because this span does not pass through word.
  spans_ += 1;
  newline();
  indent();
  put("<a class=\"btn btn-primary\" href=\"");
  put(random_.pick(words_.paths));
  put("\">");
  word(script, true);
  put("</a>");
  newline();
  --depth_;
  line("</div>");
  --depth_;
  line("</div>");
}

void Utf8Writer::table(Script script) {
  line("<table class=\"table\">");
  ++depth_;
  const auto rows = random_.between(2, 12);
  const auto columns = random_.between(2, 6);
  for (std::uint64_t r = 0; r < rows; ++r) {
    indent();
    put("<tr>");
    for (std::uint64_t c = 0; c < columns; ++c) {
      put(r == 0 ? "<th>" : "<td>");
      if (c == 0 || random_.chance(500)) {
        word(script, true);
      } else {
        put(std::to_string(random_.below(100000)));
      }
      put(r == 0 ? "</th>" : "</td>");
    }
    put("</tr>");
    newline();
  }
  --depth_;
  line("</table>");
}

void Utf8Writer::block(std::uint64_t end, int depth) {
  // Most blocks keep the document's main script; the rest draw one, so pages mix scripts.
  const Script script = random_.chance(700) ? main_ : pickScript();
  const auto kind = random_.below(100);
  // Cuts at 45, 57, 70, 80 and 86 give paragraph, heading with paragraph, list, card grid, table
  // and section.
  if (kind < 45) {
    paragraph(script);
  } else if (kind < 57) {
    heading(script);
    paragraph(script);
  } else if (kind < 70) {
    list(script);
  } else if (kind < 80) {
    line("<div class=\"grid gap-4\">");
    ++depth_;
    const auto cards = random_.between(2, 6);
    // The grid stops adding cards once end is reached, but its closing tag is still written.
    for (std::uint64_t i = 0; i < cards && written() < end; ++i) card(script);
    --depth_;
    line("</div>");
  } else if (kind < 86 || depth >= 3) {
    table(script);
  } else {
    indent();
    put("<section");
    attributes();
    nest(end, depth, "</section>");
  }
}

std::string_view Utf8Writer::language() {
  std::string_view language = "en";
  if (main_ == Script::Accented) language = random_.pick(LatinLanguages);
  // Cyrillic pages are mostly Russian and otherwise Ukrainian.
  if (main_ == Script::Cyrillic) language = random_.chance(700) ? "ru" : "uk";
  if (main_ == Script::Greek) language = "el";
  if (main_ == Script::Cjk) language = random_.pick(CjkLanguages);
  return language;
}

void Utf8Writer::head() {
  const std::string_view lang = language();
  line("<!DOCTYPE html>");
  line("<html lang=\"" + std::string(lang) + "\">");
  line("<head>");
  line("<meta charset=\"utf-8\">");
  line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
  put("<title>");
  // Title and JSON headline words also go through plantedOrNull, so planted terms can land there
  // and count towards the schedules.
  bareWord(main_, true);
  put(' ');
  bareWord(main_, false);
  put(" — ");
  bareWord(main_, true);
  put("</title>");
  newline();
  line("<link rel=\"stylesheet\" href=\"/assets/app." + std::to_string(random_.below(1u << 20)) + ".css\">");
  put("<script "
      "type=\"application/ld+json\">{\"@context\":\"https://"
      "schema.org\",\"@type\":\"Article\",\"headline\":\"");
  bareWord(main_, true);
  put(' ');
  bareWord(main_, false);
  put("\"}</script>");
  newline();
  line("</head>");
  line("<body class=\"antialiased\">");
  line("<header class=\"site-header\">");
  // depth_ is 1 only while the navigation is written; writeDocument sets it to 1 again for the
  // blocks.
  depth_ = 1;
  navigation();
  depth_ = 0;
  line("</header>");
  line("<main id=\"content\">");
}

// A page moved elsewhere, or one whose text is still to come: a site has many of a few hundred bytes.
void Utf8Writer::stub(std::uint64_t end) {
  const std::string_view lang = language();
  line("<!DOCTYPE html>");
  line("<html lang=\"" + std::string(lang) + "\">");
  line("<head>");
  line("<meta charset=\"utf-8\">");
  put("<title>");
  bareWord(main_, true);
  put(" — ");
  bareWord(main_, true);
  put("</title>");
  newline();
  if (random_.chance(300)) {
    put("<meta http-equiv=\"refresh\" content=\"0; url=");
    put(random_.pick(words_.paths));
    put("\">");
    newline();
  }
  line("</head>");
  line("<body>");
  put("<p>");
  bool first = true;
  // The do-while writes at least one word, even when end already lies within StubTailBytes.
  do {
    if (!first && main_ != Script::Cjk) put(' ');
    word(main_, first);
    first = false;
  } while (written() + StubTailBytes < end);
  put("</p>");
  newline();
  line("</body>");
  line("</html>");
}

void Utf8Writer::navigation() {
  line("<nav class=\"flex items-center justify-between\">");
  ++depth_;
  const auto links = random_.between(3, 7);
  for (std::uint64_t i = 0; i < links; ++i) {
    indent();
    link(main_);
    newline();
  }
  --depth_;
  line("</nav>");
}

void Utf8Writer::footer() {
  line("</main>");
  line("<footer class=\"text-sm text-gray-600\">");
  indent();
  put("  <p>© " + std::to_string(random_.between(2015, 2025)) + ' ');
  link(main_);
  put("</p>");
  newline();
  line("</footer>");
  line("</body>");
  line("</html>");
}

void Utf8Writer::writeDocument(std::uint64_t size, unsigned rareWords) {
  // end is an absolute position, since written() counts every byte this writer has produced, not
  // just this document's.
  const std::uint64_t end = written() + size;
  main_ = pickScript();
  crlf_ = random_.chance(100);
  wrapColumn_ = random_.chance(600) ? 100 : 0;
  depth_ = 0;
  rareLeft_ = rareWords;
  rarePlaced_ = 0;
  if (rareWords > 0) {
    // Each spelling falls within its own share of the document, so the last one still finds words.
    documentStart_ = static_cast<double>(written());
    // Dividing by rareWords+1 ends the last window half a share before end.
    rareShare_ = static_cast<double>(size) / (rareWords + 1);
    nextDocumentRare_ = documentStart_ + (0.5 + random_.unit()) * rareShare_;
  }
  if (size < StubBelowBytes) {
    stub(end);
  } else {
    head();
    depth_ = 1;
    while (written() + TailBytes < end) block(end - TailBytes, 1);
    depth_ = 0;
    footer();
  }
  // Zeroing rareLeft_ drops spellings that found no word before the end, so they never spill into
  // the next document.
  rareLeft_ = 0;
  flush();
}

}  // namespace ferrowend::bench
