#include <gtest/gtest.h>

#include "platform/posix/PictureDisplay.h"

namespace v5 {
namespace {

Picture Green() {
  return Picture{320, 200, std::vector<uint32_t>(320 * 200, 0x00AA00)};
}

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kRemoveKittyImages = "\x1b_Ga=d\x1b\\";

// When the picture stands, and when it is drawn again after the terminal lost it, the
// presenter decides (PresenterTest); this is how it reaches the terminal.
TEST(PictureDisplayTest, DrawnAsTheEncoderDrawsItWithoutTheCursor) {
  const TerminalCells terminal{80, 25, 8, 16};
  const PictureOutput output{PictureMode::kSymbols, SymbolColours::kTrueColour, true};
  const PictureDisplay display(output);
  const std::string drawn = display.Draw(Green(), terminal);
  // As the encoder draws it, without the cursor, which the graphics mode did not have.
  EXPECT_EQ(drawn, RenderPicture(Green(), output, terminal) + std::string(kHideCursor));
  EXPECT_EQ(display.AsLines(Green(), terminal, 23),
            RenderPictureAsLines(Green(), output, terminal, 23));
  EXPECT_EQ(display.Remove(true), "");  // symbols go with the text cleared over them
}

TEST(PictureDisplayTest, KittyImagesAreTakenAwayOnlyOnceDrawn) {
  const PictureDisplay display({PictureMode::kKitty, SymbolColours::kTrueColour, true});
  EXPECT_EQ(display.Remove(false), "");  // never drawn: nothing to take away
  EXPECT_EQ(display.Remove(true), kRemoveKittyImages);
}

}  // namespace
}  // namespace v5
