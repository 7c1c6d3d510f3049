/*
 * Checks the mapping between code page 437 bytes and Unicode characters both ways: sample codes
 * through GlyphOf, then a round trip back through CodeOfGlyph.
 */
#include <gtest/gtest.h>

#include "console/CodePage437.h"

namespace v5 {
namespace {

TEST(CodePage437Test, GlyphsOfTheControlAndHighCodes) {
  struct {
    uint8_t code;
    char32_t glyph;
  } const cases[] = {{0, U' '},        {1, U'\u263A'},   {3, U'\u2665'},   {31, U'\u25BC'},
                     {32, U' '},       {'A', U'A'},      {127, U'\u2302'}, {130, U'\u00E9'},
                     {176, U'\u2591'}, {219, U'\u2588'}, {224, U'\u03B1'}, {255, U'\u00A0'}};
  for (const auto& c : cases) EXPECT_EQ(GlyphOf(c.code), c.glyph) << int(c.code);
}

TEST(CodePage437Test, ReverseGivesEveryCodeButZeroBack) {
  // Starts at 1 because code 0 also shows as a blank, and the reverse of a blank is 32.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(CodeOfGlyph(GlyphOf(static_cast<uint8_t>(code))), code);
  }
  EXPECT_EQ(CodeOfGlyph(U' '), 32);
  EXPECT_EQ(CodeOfGlyph(U'\u20AC'), std::nullopt);  // the euro sign is not on the PC
}

}  // namespace
}  // namespace v5
