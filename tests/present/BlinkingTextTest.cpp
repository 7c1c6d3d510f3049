#include <gtest/gtest.h>

#include "present/BlinkingText.h"

namespace v5 {
namespace {

// Only a character in a colour of its own looks different in the two phases.
TEST(BlinkingTextTest, CountsOnlyWhereTextCanBeSeenToBlink) {
  const struct {
    uint8_t colour;
    uint8_t background;
    uint8_t ch;
    bool blinks;
  } cases[] = {
      {4, 0, 'D', false},    // red, steady
      {132, 0, ' ', false},  // a blinking blank
      {132, 4, 'D', false},  // blinking red on red
      {132, 0, 'D', true},   // blinking red on black
      {142, 1, 0xDB, true},  // a blinking block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int(c.colour) << '/' << int(c.background) << '/' << int(c.ch));
    Screen screen;
    EXPECT_FALSE(ShowsBlinkingText(screen));
    screen.SetTextColour(c.colour);
    screen.SetBackground(c.background);
    screen.Put(c.ch);
    EXPECT_EQ(ShowsBlinkingText(screen), c.blinks);
  }
}

TEST(BlinkingTextTest, CountsOnlyWhereTextShows) {
  Screen screen;
  EXPECT_FALSE(ShowsBlinkingText(screen));
  screen.SetTextColour(132);  // blinking red
  screen.Put(' ');
  EXPECT_FALSE(ShowsBlinkingText(screen)) << "a blinking blank looks the same in both phases";
  screen.Put('D');
  EXPECT_TRUE(ShowsBlinkingText(screen));
}

}  // namespace
}  // namespace v5
