/*
 * Writes one HTML-like Windows-1252 document per writeDocument call: a head, then tables,
 * paragraphs, headings, lists and nested divs until the size is nearly reached, then the closing
 * tags and a flush. Planted words follow a schedule of byte positions. Each kind keeps its next
 * position, and word() emits that kind once written() passes the position, then moves the position
 * on by a drawn gap. written() runs on across documents, so the rates per MiB hold over the whole
 * corpus rather than per file. A table is chosen whenever the lower-case cells fall behind the tag
 * rate for the bytes written so far.
 */
#include "HtmlWriter.h"

#include "PlantedTerms.h"

#include <cctype>
#include <string>
#include <utility>

namespace ferrowend::bench {
namespace {

constexpr std::size_t WrapColumn = 90;
// Closing tags of a document, kept free so the document ends near its size.
constexpr std::uint64_t TailBytes = 40;
// The other spellings come on top of the exact rates: about 1/4 more rare terms, 1/8 more common
// words, 1/20 of the tables in upper-case tags.
constexpr double RareOtherGap = 4 * BytesPerMiB;
// Eight times the exact gap, so the other spellings of the common word come once for every eight
// exact ones.
constexpr double CommonOtherGap = 8 * BytesPerMiB / PlantedTerms::commonPerMiB;
constexpr std::uint64_t LegacyTablesPerThousand = 50;

constexpr std::string_view RareOthers[] = {"ZephyrQuartz", "ZEPHYRQUARTZ", "Zephyrquartz"};
// Repeats weight the draw: "Lorem" comes up three times as often as "LOREM".
constexpr std::string_view CommonOthers[] = {"Lorem", "Lorem", "Lorem", "LOREM"};
constexpr std::string_view InlineTags[] = {"b", "em", "i", "span", "strong"};
constexpr std::string_view Enders[] = {".", ".", ".", ".", "!", "?", ";", ":"};

// A gap drawn evenly around its mean, so the spacing varies while the rate holds.
double gap(Random& random, double mean) {
  const double unit = static_cast<double>(random.next() >> 11) * 0x1.0p-53;
  return mean * (0.5 + unit);
}

}  // namespace

HtmlWriter::HtmlWriter(std::uint64_t seed, Sink sink)
    : MarkupWriter(seed, std::move(sink)), words_(Vocabulary::instance()) {
  // Each schedule starts a drawn gap in, so the kinds do not all fall due at the first byte.
  nextRare_ = gap(random_, BytesPerMiB / PlantedTerms::rarePerMiB);
  nextRareOther_ = gap(random_, RareOtherGap);
  nextCommon_ = gap(random_, BytesPerMiB / PlantedTerms::commonPerMiB);
  nextCommonOther_ = gap(random_, CommonOtherGap);
}

std::string_view HtmlWriter::lineEnd() {
  const bool crlf = lineEnds_ == LineEnds::CrLf || (lineEnds_ == LineEnds::Mixed && random_.chance(500));
  return crlf ? std::string_view("\r\n") : std::string_view("\n");
}

// At most one planted word replaces a vocabulary word per call, in the order rare, other rare
// spellings, common, other common spellings. A kind that falls due while an earlier one is due
// waits for a later word, and its next position still moves on from the old one.
void HtmlWriter::word(bool capital) {
  const auto at = static_cast<double>(written());
  std::string_view text;
  if (at >= nextRare_) {
    text = PlantedTerms::rare;
    nextRare_ += gap(random_, BytesPerMiB / PlantedTerms::rarePerMiB);
  } else if (at >= nextRareOther_) {
    text = random_.pick(RareOthers);
    nextRareOther_ += gap(random_, RareOtherGap);
  } else if (at >= nextCommon_) {
    text = PlantedTerms::common;
    nextCommon_ += gap(random_, BytesPerMiB / PlantedTerms::commonPerMiB);
  } else if (at >= nextCommonOther_) {
    text = random_.pick(CommonOthers);
    nextCommonOther_ += gap(random_, CommonOtherGap);
  } else {
    const bool accented = random_.chance(80);
    text = accented ? random_.pick(words_.accented) : random_.pick(words_.plain);
    // Only vocabulary words are capitalised, so planted spellings stay as counted; in the default
    // C locale std::islower is false for bytes above 0x7F, so accented initials stay as they are.
    if (capital && std::islower(static_cast<unsigned char>(text.front()))) {
      put(static_cast<char>(std::toupper(static_cast<unsigned char>(text.front()))));
      text.remove_prefix(1);
    }
  }
  const bool inlineTag = random_.chance(25);
  const std::string_view tag = inlineTag ? random_.pick(InlineTags) : std::string_view();
  if (inlineTag) {
    put('<');
    put(tag);
    put('>');
  }
  put(text);
  if (inlineTag) {
    put("</");
    put(tag);
    put('>');
  }
  column_ += text.size();
}

void HtmlWriter::sentence() {
  const auto count = random_.between(4, 18);
  for (std::uint64_t i = 0; i < count; ++i) {
    word(i == 0);
    if (i + 1 == count) {
      put(random_.pick(Enders));
    } else if (random_.chance(60)) {
      put(',');
    } else if (random_.chance(15)) {
      put(' ');
      put(random_.pick(words_.marks));
    }
    // The column counts only word text and the spaces between words, not tags or punctuation, so a
    // line wraps after roughly 90 characters of words.
    if (column_ >= WrapColumn) {
      newline();
      indent();
    } else {
      put(' ');
      ++column_;
    }
  }
}

void HtmlWriter::attributes() {
  const auto count = random_.below(3);
  for (std::uint64_t i = 0; i < count; ++i) {
    switch (random_.below(6)) {
      case 0:
        put(" class=\"");
        put(random_.pick(words_.classes));
        put('"');
        break;
      case 1:
        put(" id=\"s" + std::to_string(random_.below(100000)) + '"');
        break;
      case 2:
        put(" style=\"text-align:right;width:" + std::to_string(random_.between(5, 60)) + "%\"");
        break;
      case 3:
        put(" title=\"");
        put(random_.pick(words_.accented));
        put('"');
        break;
      case 4:
        put(" data-row=\"" + std::to_string(random_.below(5000)) + '"');
        break;
      default:
        put(" lang=\"de\"");
        break;
    }
  }
}

// Draws a kind from 0 to 99: 40 give words, 15 numbers, 13 amounts, 10 dates, 8 names, 6
// percentages and 4 a non-breaking space, and the last 4 leave the cell empty. Legacy cells always
// capitalise their first word.
void HtmlWriter::cellContent(bool legacy) {
  const auto kind = random_.below(100);
  if (kind < 40) {
    const auto count = random_.between(1, 3);
    for (std::uint64_t i = 0; i < count; ++i) {
      if (i > 0) put(' ');
      word(i == 0 && (legacy || random_.chance(300)));
    }
  } else if (kind < 55) {
    put(std::to_string(random_.below(100000)));
  } else if (kind < 68) {
    const std::string cents = std::to_string(random_.between(10, 99));
    const std::string units = std::to_string(random_.below(5000));
    put(random_.chance(500) ? units + ',' + cents + " \x80" : "\x80 " + units + '.' + cents);
  } else if (kind < 78) {
    const std::string day = std::to_string(random_.between(10, 28));
    const std::string month = std::to_string(random_.between(10, 12));
    put(day + '.' + month + '.' + std::to_string(random_.between(1995, 2024)));
  } else if (kind < 86) {
    put(random_.pick(words_.names));
  } else if (kind < 92) {
    put(std::to_string(random_.below(100)) + ',' + std::to_string(random_.below(10)) + " %");
  } else if (kind < 96) {
    put("&nbsp;");
  }
}

// The header row is always written, but body rows stop once written() reaches end, so a table near
// the size ends early. Only lower-case cells add to tags_, so upper-case tables come on top of the
// tag rate.
void HtmlWriter::table(std::uint64_t end) {
  const bool legacy = random_.chance(LegacyTablesPerThousand);
  const bool cellPerLine = random_.chance(300);
  const auto rows = random_.between(3, 40);
  const auto columns = random_.between(3, 9);
  const std::string_view td = legacy ? "<TD" : "<td";
  const std::string_view tdEnd = legacy ? "</TD>" : "</td>";

  indent();
  if (legacy) {
    put("<TABLE BORDER=1 CELLPADDING=2>");
  } else {
    put("<table class=\"");
    put(random_.pick(words_.classes));
    put("\">");
  }
  newline();
  ++depth_;
  indent();
  put(legacy ? "<TR>" : "<thead><tr>");
  for (std::uint64_t c = 0; c < columns; ++c) {
    put(legacy ? "<TH>" : "<th>");
    word(true);
    put(legacy ? "</TH>" : "</th>");
  }
  put(legacy ? "</TR>" : "</tr></thead>");
  newline();
  if (!legacy) line("<tbody>");
  for (std::uint64_t r = 0; r < rows && written() < end; ++r) {
    indent();
    put(legacy ? "<TR>" : r % 2 ? "<tr class=\"odd\">" : "<tr>");
    for (std::uint64_t c = 0; c < columns; ++c) {
      if (cellPerLine) {
        newline();
        indent();
        put("  ");
      }
      put(td);
      if (random_.chance(350)) attributes();
      put('>');
      cellContent(legacy);
      put(tdEnd);
      if (!legacy) tags_ += 1;
    }
    if (cellPerLine) {
      newline();
      indent();
    }
    put(legacy ? "</TR>" : "</tr>");
    newline();
  }
  if (!legacy) line("</tbody>");
  --depth_;
  line(legacy ? "</TABLE>" : "</table>");
}

void HtmlWriter::paragraph() {
  indent();
  put("<p");
  if (random_.chance(300)) attributes();
  put('>');
  const auto count = random_.between(1, 5);
  for (std::uint64_t i = 0; i < count; ++i) sentence();
  put("</p>");
  newline();
}

void HtmlWriter::list() {
  const bool ordered = random_.chance(500);
  line(ordered ? "<ol>" : "<ul>");
  ++depth_;
  const auto items = random_.between(2, 8);
  for (std::uint64_t i = 0; i < items; ++i) {
    indent();
    put("<li>");
    const auto count = random_.between(2, 7);
    for (std::uint64_t w = 0; w < count; ++w) {
      if (w > 0) put(' ');
      word(w == 0);
    }
    put("</li>");
    newline();
  }
  --depth_;
  line(ordered ? "</ol>" : "</ul>");
}

void HtmlWriter::heading() {
  indent();
  const std::string level = std::to_string(random_.between(2, 4));
  put("<h" + level + " id=\"h" + std::to_string(random_.below(10000)) + "\">");
  const auto count = random_.between(2, 6);
  for (std::uint64_t w = 0; w < count; ++w) {
    if (w > 0) put(' ');
    word(true);
  }
  put("</h" + level + '>');
  newline();
}

// Whenever tags_ is below tagPerMiB times the MiB written so far, a table comes before any other
// kind is drawn. Otherwise 55 in 100 draws give a paragraph, 15 a heading and a paragraph, 10 a
// list and 20 a nested div, except that from depth 3 on the div share also gives a list, which
// bounds the nesting.
void HtmlWriter::block(std::uint64_t end, int depth) {
  const double tagTarget = PlantedTerms::tagPerMiB * static_cast<double>(written()) / BytesPerMiB;
  if (tags_ < tagTarget) {
    table(end);
    return;
  }
  const auto kind = random_.below(100);
  if (kind < 55) {
    paragraph();
  } else if (kind < 70) {
    heading();
    paragraph();
  } else if (kind < 80 || depth >= 3) {
    list();
  } else {
    indent();
    put("<div class=\"");
    put(random_.pick(words_.classes));
    put('"');
    attributes();
    nest(end, depth, "</div>");
  }
}

void HtmlWriter::head() {
  line("<!DOCTYPE html>");
  line("<html lang=\"de\">");
  line("<head>");
  line("<meta charset=\"windows-1252\">");
  // A letter above 0x7F right away keeps every file from passing for UTF-8.
  line(
      "<title>\xDC"
      "bersicht \x96 Bericht " +
      std::to_string(random_.below(100000)) + "</title>");
  line("<link rel=\"stylesheet\" href=\"style.css\">");
  line("</head>");
  line("<body>");
  line("<div class=\"container\">");
}

// Four in ten documents or sections get CR LF only, four get LF only and two get a mix drawn per
// line end.
void HtmlWriter::pickLineEnds() {
  const auto style = random_.below(10);
  lineEnds_ = style < 4 ? LineEnds::CrLf : style < 8 ? LineEnds::Lf : LineEnds::Mixed;
}

// end is absolute because written() counts every document so far; depth_ is 0 for the outer lines
// and 1 inside the container div.
void HtmlWriter::writeDocument(std::uint64_t size) {
  const std::uint64_t end = written() + size;
  pickLineEnds();
  depth_ = 0;
  head();
  depth_ = 1;
  while (written() + TailBytes < end) {
    // Pasted-together sections, so even a one-file corpus mixes its line ends.
    if (random_.chance(2)) pickLineEnds();
    block(end - TailBytes, 1);
  }
  depth_ = 0;
  line("</div>");
  line("</body>");
  line("</html>");
  flush();
}

}  // namespace ferrowend::bench
