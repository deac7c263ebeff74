/*
 * Builds the Windows-1252 word lists once, on the first call to Vocabulary::instance. Each list
 * passes through convert, which encodes every word with ToCp1252 and folds its ASCII letters to
 * lower case. If any word contains any entry of PlantedTerms::all, convert throws std::logic_error
 * and the whole build fails. The check runs on the encoded bytes, so it tests exactly what gets
 * stored.
 */
#include "Vocabulary.h"

#include "Cp1252.h"
#include "PlantedTerms.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace ferrowend::bench {
namespace {

// std::tolower works byte by byte, so only ASCII letters fold: "Lorem" becomes "lorem", while
// bytes above 0x7F keep their case in the C locale.
std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return out;
}

std::vector<std::string> convert(std::initializer_list<std::string_view> words) {
  std::vector<std::string> out;
  for (std::string_view word : words) {
    // Conversion comes first, so the check and the stored word are the same bytes.
    std::string bytes = ToCp1252(word);
    const std::string folded = lowered(bytes);
    // Only the word is folded and the terms are compared as they are, so a lower-case term is
    // found in a word that spells it in any ASCII case.
    for (std::string_view term : PlantedTerms::all) {
      // A word holding a term would add occurrences outside the planted schedules and change the
      // counted rates, so the build stops instead.
      if (folded.find(term) != std::string::npos) throw std::logic_error("a word list holds a planted term");
    }
    out.push_back(std::move(bytes));
  }
  return out;
}

Vocabulary build() {
  Vocabulary v;
  v.plain = convert({
      "ipsum",        "dolor",
      "sit",          "amet",
      "consectetur",  "adipiscing",
      "elit",         "sed",
      "do",           "eiusmod",
      "tempor",       "incididunt",
      "ut",           "labore",
      "et",           "dolore",
      "magna",        "aliqua",
      "enim",         "ad",
      "minim",        "veniam",
      "quis",         "nostrud",
      "exercitation", "ullamco",
      "laboris",      "nisi",
      "aliquip",      "ex",
      "ea",           "commodo",
      "consequat",    "duis",
      "aute",         "irure",
      "in",           "reprehenderit",
      "voluptate",    "velit",
      "esse",         "cillum",
      "fugiat",       "nulla",
      "pariatur",     "excepteur",
      "sint",         "occaecat",
      "cupidatat",    "non",
      "proident",     "sunt",
      "culpa",        "qui",
      "officia",      "deserunt",
      "mollit",       "anim",
      "id",           "est",
      "laborum",      "the",
      "and",          "of",
      "to",           "a",
      "is",           "for",
      "on",           "with",
      "as",           "by",
      "at",           "from",
      "this",         "that",
      "report",       "table",
      "value",        "total",
      "customer",     "order",
      "status",       "page",
      "index",        "summary",
      "price",        "amount",
      "date",         "name",
      "quantity",     "invoice",
      "region",       "north",
      "south",        "east",
      "west",         "quarter",
      "annual",       "monthly",
      "figure",       "result",
      "section",      "chapter",
      "review",       "account",
      "balance",      "credit",
      "debit",        "item",
      "product",      "service",
      "delivery",     "shipping",
      "payment",      "der",
      "die",          "das",
      "und",          "mit",
      "von",          "zu",
      "auf",          "ist",
      "nicht",        "ein",
      "eine",         "den",
      "dem",          "le",
      "la",           "les",
      "des",          "une",
      "pour",         "dans",
      "sur",          "avec",
      "par",          "plus",
      "tout",
  });
  v.accented = convert({
      "Größe",   "Straße",   "über",       "Bücher",  "schön",  "Äpfel",  "Übersicht", "Prüfung",
      "Gebühr",  "Grüße",    "Maß",        "Fußball", "Käse",   "Tür",    "Öl",        "Märchen",
      "Gemüse",  "hören",    "müssen",     "fünf",    "Brücke", "café",   "élève",     "déjà",
      "garçon",  "français", "crème",      "brûlée",  "naïve",  "façade", "résumé",    "œuvre",
      "cœur",    "où",       "été",        "hôtel",   "Noël",   "à",      "très",      "première",
      "société", "Élysée",   "año",        "niño",    "señor",  "mañana", "España",    "información",
      "canción", "Århus",    "smørrebrød",
  });
  v.names = convert({
      "Müller", "Schröder", "Weiß",   "Bäcker",     "Köhler", "Jäger",    "Dubois", "Lefèvre", "Gérard",
      "Benoît", "Núñez",    "Peña",   "Smith",      "Jones",  "Taylor",   "Brown",  "Wilson",  "Martin",
      "Zürich", "München",  "Köln",   "Düsseldorf", "Genève", "Besançon", "Málaga", "Córdoba", "Göteborg",
      "Tromsø", "Paris",    "Berlin", "London",     "Madrid", "Wien",     "Graz",
  });
  v.classes = convert({
      "row",       "cell",        "num",   "left", "right", "center", "odd",    "even",
      "hdr",       "total",       "muted", "note", "price", "qty",    "date",   "name",
      "status-ok", "status-late", "c1",    "c2",   "c3",    "wide",   "narrow",
  });
  v.marks = convert({"–", "—", "…", "“", "”", "’", "•", "©", "°", "§", "½", "±", "×"});
  return v;
}

}  // namespace

const Vocabulary& Vocabulary::instance() {
  // As a function-local static it is built once, on the first call, and concurrent first callers
  // wait for it. If build throws, the exception reaches the caller and the next call tries again.
  static const Vocabulary vocabulary = build();
  return vocabulary;
}

}  // namespace ferrowend::bench
