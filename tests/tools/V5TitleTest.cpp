#include <gtest/gtest.h>

#include <sstream>

#include "PngPicture.h"
#include "V5Title.h"
#include "shell/TitlePicture.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

int RunTool(std::vector<std::string> args, std::string* message = nullptr,
            std::string* output = nullptr) {
  std::ostringstream out;
  std::ostringstream err;
  PosixFileSystem files;
  const int code = RunV5Title(args, files, out, err);
  if (message) *message = err.str();
  if (output) *output = out.str();
  return code;
}

PngImage Checkers(int width, int height) {
  PngImage picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(kTitlePalette[(x / 3 + y * 7) % 4]);
  }
  return picture;
}

TEST(V5TitleTest, PngToFileToPngKeepsEveryPixel) {
  test::GameDirectory dir;
  const PngImage original = Checkers(320, 200);
  std::string error;
  ASSERT_TRUE(WritePng("in.png", original, error)) << error;
  ASSERT_EQ(RunTool({"to-dat", "in.png", "v5editor.dat"}), 0);
  const std::vector<uint8_t> bytes = dir.ReadFile("v5editor.dat");
  ASSERT_EQ(bytes.size(), kTitlePictureSize);
  TitlePictureBytes file;
  std::copy(bytes.begin(), bytes.end(), file.begin());
  EXPECT_EQ(ColourTitlePicture(DecodeTitlePicture(file)).pixels, original.pixels);

  ASSERT_EQ(RunTool({"to-png", "v5editor.dat", "out.png"}), 0);
  const std::optional<PngImage> back = ReadPng("out.png", 320, 200, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 320);
  EXPECT_EQ(back->height, 200);
  EXPECT_EQ(back->pixels, original.pixels);
}

TEST(V5TitleTest, OtherColoursBecomeTheNearestOfTheFour) {
  test::GameDirectory dir;
  PngImage picture = Checkers(320, 200);
  const uint32_t near[] = {0x101010, 0x20C020, 0xF00000, 0xC06010};
  for (int i = 0; i < 4; ++i) picture.pixels[i] = near[i];
  std::string error;
  ASSERT_TRUE(WritePng("in.png", picture, error)) << error;
  ASSERT_EQ(RunTool({"to-dat", "in.png", "v5editor.dat"}), 0);
  const std::vector<uint8_t> bytes = dir.ReadFile("v5editor.dat");
  EXPECT_EQ(bytes[0], 0x1B);  // 0, 1, 2, 3
}

TEST(V5TitleTest, RefusesWhatIsNoTitlePicture) {
  test::GameDirectory dir;
  std::string error;
  ASSERT_TRUE(WritePng("big.png", Checkers(640, 400), error)) << error;
  std::string message;
  EXPECT_NE(RunTool({"to-dat", "big.png", "v5editor.dat"}, &message), 0);
  EXPECT_NE(message.find("640 x 400"), std::string::npos) << message;
  EXPECT_NE(message.find("320 x 200"), std::string::npos) << message;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"big.png"}) << "nothing was written";

  dir.WriteFile("short.dat", std::vector<uint8_t>(100, 0));
  EXPECT_NE(RunTool({"to-png", "short.dat", "out.png"}, &message), 0);
  EXPECT_NE(message.find("100 bytes"), std::string::npos) << message;

  dir.WriteFile("text.png", {'n', 'o', 't'});
  EXPECT_NE(RunTool({"to-dat", "text.png", "v5editor.dat"}, &message), 0);
  EXPECT_NE(message.find("cannot read text.png"), std::string::npos) << message;
  EXPECT_EQ(RunTool({"to-dat", "big.png"}, &message), 2);
  EXPECT_NE(message.find("usage"), std::string::npos);
}

TEST(V5TitleTest, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    std::string message;
    std::string output;
    EXPECT_EQ(RunTool({option}, &message, &output), 0) << option;
    EXPECT_EQ(output.rfind(option == std::string("--help") ? "usage: v5title" : "v5title ", 0), 0u)
        << output;
    EXPECT_EQ(message, "") << option;
  }
}

}  // namespace
}  // namespace v5
