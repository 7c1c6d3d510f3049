#include <gtest/gtest.h>

#include <array>

#include "console/ColourDistance.h"

namespace v5 {
namespace {

TEST(ColourDistanceTest, NearestColourIsTheFirstOfTheNearest) {
  // Black, green, red and brown, as in the title picture.
  constexpr std::array<uint32_t, 4> kPalette = {0x000000, 0x00AA00, 0xAA0000, 0xAA5500};
  struct Case {
    uint32_t rgb;
    int count;
    int expected;
  };
  const Case cases[] = {
      {0x000000, 4, 0}, {0x00AA00, 4, 1}, {0xAA0000, 4, 2},
      {0xAA5500, 4, 3}, {0x20C020, 4, 1},  // light green is nearer green than brown
      {0xC06010, 4, 3},                    // orange is brown
      {0x552A00, 4, 0},                    // as near black as red, and black comes first
      {0xAA5500, 3, 2},                    // without brown, red
      {0xFFFFFF, 1, 0},                    // one colour is always the nearest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestColour(c.rgb, c.count, [&](int n) { return kPalette[n]; }), c.expected)
        << std::hex << c.rgb << " of " << c.count;
  }
}

}  // namespace
}  // namespace v5
