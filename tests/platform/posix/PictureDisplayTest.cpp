#include <gtest/gtest.h>

#include "platform/posix/PictureDisplay.h"

namespace v5 {
namespace {

Picture Green() {
  return Picture{320, 200, std::vector<uint32_t>(320 * 200, 0x00AA00)};
}

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kRemoveKittyImages = "\x1b_Ga=d\x1b\\";

TEST(PictureDisplayTest, DrawnOnceUntilTheTerminalLosesIt) {
  const TerminalCells terminal{80, 25, 8, 16};
  const PictureOutput output{PictureMode::kSymbols, SymbolColours::kTrueColour, true};
  PictureDisplay display(output);
  EXPECT_FALSE(display.showing());
  EXPECT_FALSE(display.due());
  display.Show(Green());
  EXPECT_TRUE(display.due());
  const std::string drawn = display.Draw(terminal);
  // As the encoder draws it, without the cursor, which the graphics mode did not have.
  EXPECT_EQ(drawn, RenderPicture(Green(), output, terminal) + std::string(kHideCursor));
  EXPECT_FALSE(display.due());
  display.Invalidate();
  EXPECT_TRUE(display.due());
  EXPECT_EQ(display.AsLines(terminal, 23), RenderPictureAsLines(Green(), output, terminal, 23));
  EXPECT_EQ(display.Hide(), "");  // symbols go with the text cleared over them
  EXPECT_FALSE(display.showing());
  EXPECT_FALSE(display.due());
  EXPECT_EQ(display.AsLines(terminal, 23), "");
}

TEST(PictureDisplayTest, KittyImagesAreTakenAwayOnlyOnceDrawn) {
  const TerminalCells terminal{80, 25, 8, 16};
  PictureDisplay display({PictureMode::kKitty, SymbolColours::kTrueColour, true});
  display.Show(Green());
  EXPECT_EQ(display.Hide(), "");  // never drawn: nothing to take away
  display.Show(Green());
  display.Draw(terminal);
  EXPECT_EQ(display.Hide(), kRemoveKittyImages);
}

}  // namespace
}  // namespace v5
