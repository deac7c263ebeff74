/*
 * Tests Utf8Validator, which checks UTF-8 fed in pieces by feed and gives its verdict at finish,
 * at each width of vectors. A table of edge sequences is checked whole, split at every byte and
 * byte by byte, padded with ASCII so that it lands around the 16-, 32- and 64-byte steps, against
 * the expected verdict and IsValidUtf8. Further tests show that a broken verdict sticks and that a
 * sequence held across pieces is checked once complete. They also show that heldSize gives the
 * bytes of the sequence open at the end, and that feed can count UTF-16 units per 64 bytes.
 */
#include "platform/Utf8Validator.h"

#include "platform/TextDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowend {
namespace {

// valid is the verdict for the bytes alone and for them padded, as ASCII padding cannot change it.
struct ValidityCase {
  const char* name;
  std::string bytes;
  bool valid;
};

class Utf8ValidatorTable : public ::testing::TestWithParam<ValidityCase> {};

using Vectors = Utf8Validator::Vectors;
// Tests that loop over this list run each case at all three widths.
constexpr Vectors EveryWidth[] = {Vectors::Widest, Vectors::Avx2, Vectors::Baseline};

// Labels failure messages; the last return covers a value outside the enumerators.
const char* NameOf(Vectors vectors) {
  switch (vectors) {
    case Vectors::Widest:
      return "widest";
    case Vectors::Avx2:
      return "AVX2";
    case Vectors::Baseline:
      return "baseline";
  }
  return "";
}

// split may be 0 or bytes.size(), so an empty piece at either end is checked too.
bool validInPieces(const std::string& bytes, std::size_t split, Vectors vectors) {
  Utf8Validator validator(vectors);
  validator.feed(std::string_view(bytes).substr(0, split));
  validator.feed(std::string_view(bytes).substr(split));
  return validator.finish();
}

// One-byte pieces hold every multibyte sequence across feeds.
bool validByteByByte(const std::string& bytes, Vectors vectors) {
  Utf8Validator validator(vectors);
  for (const char byte : bytes) validator.feed(std::string_view(&byte, 1));
  return validator.finish();
}

// Each sequence alone, split at every byte, fed byte by byte, and placed around the 64-byte steps of the
// mask check, with each width of vectors, against the expected verdict and the
// scalar check whole-file decoding uses.
TEST_P(Utf8ValidatorTable, AgreesWithTheScalarCheckWhereverThePiecesEnd) {
  const ValidityCase& c = GetParam();
  for (const Vectors vectors : EveryWidth) {
    // These counts put the sequence just before, on, and just after the 16-, 32- and 64-byte
    // steps; at 63 a two-byte sequence starts in the first 64-byte step and ends in the next, and
    // 127 does the same at the second step.
    for (const std::size_t asciiBefore : {0, 15, 16, 31, 32, 33, 60, 61, 62, 63, 64, 65, 127}) {
      // With no text after, a truncated sequence meets the end; "z" ends it with ASCII; 36 bytes
      // carry the input past the next 64-byte step in most placements.
      for (const char* after : {"", "z", "0123456789abcdefghijklmnopqrstuvwxyz"}) {
        const std::string bytes = std::string(asciiBefore, 'a') + c.bytes + after;
        const std::string where = " after " + std::to_string(asciiBefore) + " ASCII, then \"" + after + "\"" +
                                  " " + NameOf(vectors);
        // ASSERT stops the case if the table disagrees with the scalar check, as the other checks
        // would then test a wrong verdict.
        ASSERT_EQ(IsValidUtf8(bytes), c.valid) << "scalar" << where;
        Utf8Validator whole(vectors);
        whole.feed(bytes);
        EXPECT_EQ(whole.finish(), c.valid) << "one piece" << where;
        EXPECT_EQ(validByteByByte(bytes, vectors), c.valid) << "byte by byte" << where;
        // Runs through split == bytes.size(), leaving the second piece empty.
        for (std::size_t split = 0; split <= bytes.size(); ++split) {
          ASSERT_EQ(validInPieces(bytes, split, vectors), c.valid) << "split at " << split << where;
        }
      }
    }
  }
}

// Edges: smallest and largest of each length, overlongs with C0, C1, E0 and F0 leads, the
// surrogate range around ED A0, code points past U+10FFFF, leads F5 and FF, stray continuations,
// truncations, and a lead or ASCII byte inside a sequence.
INSTANTIATE_TEST_SUITE_P(
    EdgeSequences, Utf8ValidatorTable,
    ::testing::Values(ValidityCase{"Empty", "", true}, ValidityCase{"Ascii", "<td>", true},
                      ValidityCase{"SmallestTwoByte", "\xC2\x80", true},
                      ValidityCase{"LargestTwoByte", "\xDF\xBF", true},
                      ValidityCase{"OverlongTwoByteC0", "\xC0\x80", false},
                      ValidityCase{"OverlongTwoByteC1", "\xC1\xBF", false},
                      ValidityCase{"SmallestThreeByte", "\xE0\xA0\x80", true},
                      ValidityCase{"OverlongThreeByte", "\xE0\x9F\xBF", false},
                      ValidityCase{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
                      ValidityCase{"FirstSurrogate", "\xED\xA0\x80", false},
                      ValidityCase{"LastSurrogate", "\xED\xBF\xBF", false},
                      ValidityCase{"FirstAfterSurrogates", "\xEE\x80\x80", true},
                      ValidityCase{"LargestThreeByte", "\xEF\xBF\xBF", true},
                      ValidityCase{"SmallestFourByte", "\xF0\x90\x80\x80", true},
                      ValidityCase{"OverlongFourByte", "\xF0\x8F\xBF\xBF", false},
                      ValidityCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", true},
                      ValidityCase{"BeyondLargestCodePoint", "\xF4\x90\x80\x80", false},
                      ValidityCase{"LeadF5", "\xF5\x80\x80\x80", false},
                      ValidityCase{"LeadFF", "\xFF", false}, ValidityCase{"LoneContinuation", "\x80", false},
                      ValidityCase{"ContinuationAfterASequence", "\xE2\x82\xAC\x80", false},
                      ValidityCase{"TruncatedTwoByte", "\xC3", false},
                      ValidityCase{"TruncatedThreeByte", "\xE2\x82", false},
                      ValidityCase{"TruncatedFourByte", "\xF0\x9F\x98", false},
                      ValidityCase{"AsciiInsideASequence", "\xE2z\xAC", false},
                      ValidityCase{"LeadInsideASequence", "\xF0\x9F\xC3\xA9", false},
                      ValidityCase{"MixedValid", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Once broken, the bytes stay broken whatever follows, also a piece that would complete a held sequence.
TEST(Utf8Validator, StaysInvalidOnceBroken) {
  Utf8Validator validator;
  // C3 wants a continuation and gets "(", so the feed fails.
  EXPECT_FALSE(validator.feed("a\xC3("));
  // A9 would have completed C3, but the verdict stays false.
  EXPECT_FALSE(validator.feed("\xA9 valid text"));
  EXPECT_FALSE(validator.finish());
}

// A sequence held across pieces is checked once it is complete, not only at the end.
TEST(Utf8Validator, ASequenceCompletedInTheNextPieceIsChecked) {
  Utf8Validator validator;
  // ED is a valid lead held open, so the first feed succeeds.
  EXPECT_TRUE(validator.feed("ab\xED"));
  // ED then A0 encodes a surrogate, so this feed fails without waiting for finish.
  EXPECT_FALSE(validator.feed("\xA0\x80 more"));
  Utf8Validator held;
  EXPECT_TRUE(held.feed("ab\xF0\x9F"));
  EXPECT_TRUE(held.feed("\x98"));
  // F0 9F 98 is still open, so finish fails, yet the validator takes more bytes after it.
  EXPECT_FALSE(held.finish());
  EXPECT_TRUE(held.feed("\x80"));
  // 80 completes U+1F600, and a second finish succeeds.
  EXPECT_TRUE(held.finish());
}

// What a reader may serve of the bytes so far: all but the sequence still open at their end.
TEST(Utf8Validator, HoldsTheOpenSequenceAtTheEnd) {
  // held is the count of trailing bytes of a sequence not yet complete.
  const struct {
    std::vector<std::string> pieces;
    std::size_t held;
  } cases[] = {
      {{"abc"}, 0},
      {{"ab\xE2"}, 1},
      {{"ab\xE2\x82"}, 2},
      {{"ab\xE2\x82\xAC"}, 0},
      {{std::string(70, 'a') + "\xF0\x9F\x98"}, 3},
      {{"ab\xF0", "\x9F", "\x98"}, 3},
      {{"ab\xF0\x9F", "\x98\x80"}, 0},
  };
  // Every piece is valid so far, so finish succeeds just when nothing is held; 70 ASCII then
  // "\xF0\x9F\x98" holds 3 past the first 64-byte step.
  for (const auto& c : cases) {
    for (const Vectors vectors : EveryWidth) {
      Utf8Validator validator(vectors);
      for (const std::string& piece : c.pieces) ASSERT_TRUE(validator.feed(piece));
      EXPECT_EQ(validator.heldSize(), c.held) << c.pieces.back();
      EXPECT_EQ(validator.finish(), c.held == 0);
    }
  }
}

// The UTF-16 units counted per 64 bytes on the way, for every width, against a count byte by byte: each
// byte but a continuation byte starts a unit, a four-byte lead a second one.
TEST(Utf8Validator, CountsTheUnitsOfEach64BytesAtEveryWidth) {
  // Pieces of one to four bytes, so sequences of each length are common.
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "<td>", " "};
  std::string text;
  // Unsigned arithmetic wraps, so the seed series, and with it the text, is fixed for each run;
  // pieces are added until 4096 bytes or more.
  for (unsigned seed = 1; text.size() < 4096; seed = seed * 1103515245 + 12345)
    text += pieces[(seed >> 16) % std::size(pieces)];
  for (const Vectors vectors : EveryWidth) {
    // Sizes: empty, one byte under a block, one block exactly, a size that is not a multiple of
    // 64, and the whole text.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{1000}, text.size()}) {
      // Cut where a sequence ends, so that the bytes are whole.
      std::size_t end = std::min(size, text.size());
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      const std::string_view bytes(text.data(), end);
      // One counter per begun 64-byte block: 1000 bytes give 16, the last for 40 bytes; 0 bytes
      // give none.
      std::vector<std::uint32_t> units((end + 63) / 64);
      Utf8Validator validator(vectors);
      // The second argument receives the per-block counts, and the feed must succeed, as the bytes
      // are whole.
      ASSERT_TRUE(validator.feed(bytes, units.data())) << NameOf(vectors);
      for (std::size_t block = 0; block < units.size(); ++block) {
        std::uint32_t expected = 0;
        for (const char c : bytes.substr(block * 64, 64)) {
          const auto byte = static_cast<unsigned char>(c);
          expected += (byte & 0xC0) != 0x80;
          // "\xF0\x9F\x98\x80" counts 1 for F0 and 1 more as F0 >= 0xF0, the two units of a
          // surrogate pair; "\xE2\x82\xAC" counts 1.
          expected += byte >= 0xF0;
        }
        EXPECT_EQ(units[block], expected) << NameOf(vectors) << ", " << end << " bytes, block " << block;
      }
    }
  }
}

}  // namespace
}  // namespace ferrowend
