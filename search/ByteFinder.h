#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ferrowend {

// Finds a pattern in single-byte text. Without a class table bytes compare unchanged; with one, a text
// byte matches a pattern entry when its class equals the entry (the entries are classes). Candidates
// are found 32 positions at a time by probing the pattern's rarest byte, and a second byte when the
// rarest one is still common in text, then verified.
class ByteFinder {
 public:
  using ClassTable = std::array<std::uint8_t, 256>;
  static constexpr std::size_t npos = std::string_view::npos;

  explicit ByteFinder(std::string pattern);
  ByteFinder(std::string classPattern, const ClassTable& classes);

  // The first 0-based position at or after `from` where the pattern occurs, or npos.
  std::size_t find(std::string_view text, std::size_t from) const;

 private:
  static constexpr int MaxVariants = 4;
  // The bytes that match one pattern entry, and the entry's offset in the pattern.
  struct Probe {
    std::array<std::uint8_t, MaxVariants> bytes{};
    int count = 0;
    std::size_t offset = 0;
  };

  void buildProbes();
  Probe probeFor(std::size_t offset) const;
  bool verify(const std::uint8_t* candidate) const;
  std::size_t findScalar(const std::uint8_t* text, std::size_t from, std::size_t lastStart) const;
  template <int Variants, bool TwoProbes>
  std::size_t findBlocks(const std::uint8_t* text, std::size_t& at, std::size_t lastStart) const;
  template <int Variants, bool TwoProbes>
  std::size_t findBlocksAvx2(const std::uint8_t* text, std::size_t& at, std::size_t lastStart) const;

  std::string pattern_;
  ClassTable classes_{};
  bool useClasses_ = false;
  bool twoProbes_ = false;
  Probe rare_;
  Probe second_;
};

}  // namespace ferrowend
