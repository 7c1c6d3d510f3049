/*
 * Pins down the exact bytes of the kitty and iTerm2 image sequences, whose payload in both is the
 * base64 text that the first test checks by itself.
 */
#include <gtest/gtest.h>

#include "console/vt/ImageProtocols.h"

namespace v5 {
namespace {

TEST(Base64Test, ThreeBytesToFourDigitsWithPadding) {
  EXPECT_EQ(Base64({}), "");
  EXPECT_EQ(Base64({'M'}), "TQ==");
  EXPECT_EQ(Base64({'M', 'a'}), "TWE=");
  EXPECT_EQ(Base64({'M', 'a', 'n'}), "TWFu");
  // Bits 111110 111111 111110 111111 are 62, 63, 62, 63, the last two digits of the alphabet.
  EXPECT_EQ(Base64({0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(KittyImageTest, SentInPiecesOf4096WithTheCellsOnTheFirst) {
  const std::vector<uint8_t> png(7000, 0x41);  // 9336 digits: pieces of 4096, 4096 and 1144
  const std::string bytes = KittyImage(png, 67, 25);
  const std::string digits = Base64(png);
  // m=1 announces a further piece and m=0 ends the image, so even an image of one piece carries
  // m=0.
  const std::string expected = "\x1b_Ga=T,f=100,c=67,r=25,q=2,C=1,m=1;" + digits.substr(0, 4096) +
                               "\x1b\\\x1b_Gm=1;" + digits.substr(4096, 4096) + "\x1b\\\x1b_Gm=0;" +
                               digits.substr(8192) + "\x1b\\";
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(KittyImage({1, 2, 3}, 4, 5), "\x1b_Ga=T,f=100,c=4,r=5,q=2,C=1,m=0;AQID\x1b\\");
}

TEST(ITerm2ImageTest, OneInlineFileWithItsSizeAndCells) {
  EXPECT_EQ(ITerm2Image({1, 2, 3}, 67, 25),
            "\x1b]1337;File=inline=1;width=67;height=25;preserveAspectRatio=0;size=3:AQID\a");
}

}  // namespace
}  // namespace v5
