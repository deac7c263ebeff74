#pragma once

#include <array>
#include <string_view>

namespace ferrowend::bench {

// The terms the corpus plants at known rates per MiB (1,048,576 bytes). The rates hold for the exact
// spelling; other spellings ("Lorem", "<TD", ...) are planted on top so that ignoring case finds more.
struct PlantedTerms {
  static constexpr std::string_view rare = "zephyrquartz";
  static constexpr std::string_view common = "lorem";
  static constexpr std::string_view tag = "<td";
  static constexpr std::array<std::string_view, 3> all{rare, common, tag};

  static constexpr double rarePerMiB = 1;
  static constexpr double commonPerMiB = 1000;
  static constexpr double tagPerMiB = 20000;
};

// The UTF-8 corpus plants the same rare and common words, the tag of today's markup, a word of a cased
// script (also as "Данные" and "ДАННЫЕ") and a word of a script without case.
struct Utf8PlantedTerms {
  static constexpr std::string_view rare = PlantedTerms::rare;
  static constexpr std::string_view common = PlantedTerms::common;
  static constexpr std::string_view tag = "<span";
  static constexpr std::string_view cased = "данные";
  static constexpr std::string_view caseless = "検索";
  static constexpr std::array<std::string_view, 5> all{rare, common, tag, cased, caseless};

  static constexpr double rarePerMiB = 1;
  static constexpr double commonPerMiB = 500;
  static constexpr double tagPerMiB = 5000;
  static constexpr double casedPerMiB = 200;
  static constexpr double caselessPerMiB = 100;
};

// The site counts the UTF-8 terms, the rare one planted in a few pages only, and the em dash that its
// titles and prose hold as real pages do.
struct SiteTerms {
  static constexpr std::string_view dash = "—";
  static constexpr std::array<std::string_view, 6> all{Utf8PlantedTerms::rare,  Utf8PlantedTerms::common,
                                                       Utf8PlantedTerms::tag,   dash,
                                                       Utf8PlantedTerms::cased, Utf8PlantedTerms::caseless};
};

inline constexpr double BytesPerMiB = 1048576.0;

}  // namespace ferrowend::bench
