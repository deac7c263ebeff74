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

inline constexpr double BytesPerMiB = 1048576.0;

}  // namespace ferrowend::bench
