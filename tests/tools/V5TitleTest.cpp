#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "PngPicture.h"
#include "V5Title.h"
#include "shell/TitlePicture.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"

namespace v5 {
namespace {

// The strings are replaced with this run's text; a null pointer drops that stream.
int RunTool(std::vector<std::string> args, std::string* message = nullptr,
            std::string* output = nullptr) {
  std::ostringstream out;
  std::ostringstream err;
  test::RealFileSystem files;
  const int code = RunV5Title(args, files, out, err);
  if (message) *message = err.str();
  if (output) *output = out.str();
  return code;
}

// The tool's PNG codec between a picture and a file of the test's game directory.
bool WritePng(const test::GameDirectory& dir, const std::string& name, const Picture& picture,
              std::string& error) {
  const std::vector<uint8_t> png = EncodeRgbPng(picture);
  if (png.empty()) error = "nothing encoded";
  if (png.empty()) return false;
  dir.WriteFile(name, png);
  return true;
}

std::optional<Picture> ReadPng(const test::GameDirectory& dir, const std::string& name, int width,
                               int height, std::string& error) {
  return DecodePng(dir.ReadFile(name), width, height, error);
}

Picture Checkers(int width, int height) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    // The colour changes every 3 pixels while a byte of the file holds 4, and each row is shifted
    // by 7 % 4 = 3 colours, so pixels packed in the wrong order or row show up.
    for (int x = 0; x < width; ++x) picture.pixels.push_back(kTitlePalette[(x / 3 + y * 7) % 4]);
  }
  return picture;
}

TEST(V5TitleTest, PngToFileToPngKeepsEveryPixel) {
  test::GameDirectory dir;
  const Picture original = Checkers(320, 200);
  std::string error;
  ASSERT_TRUE(WritePng(dir, "in.png", original, error)) << error;
  ASSERT_EQ(RunTool({"to-dat", "in.png", "v5editor.dat"}), 0);
  const std::vector<uint8_t> bytes = dir.ReadFile("v5editor.dat");
  ASSERT_EQ(bytes.size(), kTitlePictureSize);
  TitlePictureBytes file;
  std::copy(bytes.begin(), bytes.end(), file.begin());
  EXPECT_EQ(ColourTitlePicture(DecodeTitlePicture(file)).pixels, original.pixels);

  ASSERT_EQ(RunTool({"to-png", "v5editor.dat", "out.png"}), 0);
  const std::optional<Picture> back = ReadPng(dir, "out.png", 320, 200, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 320);
  EXPECT_EQ(back->height, 200);
  EXPECT_EQ(back->pixels, original.pixels);
}

TEST(V5TitleTest, OtherColoursBecomeTheNearestOfTheFour) {
  test::GameDirectory dir;
  Picture picture = Checkers(320, 200);
  const uint32_t near[] = {0x101010, 0x20C020, 0xF00000, 0xC06010};
  for (int i = 0; i < 4; ++i) picture.pixels[i] = near[i];
  std::string error;
  ASSERT_TRUE(WritePng(dir, "in.png", picture, error)) << error;
  ASSERT_EQ(RunTool({"to-dat", "in.png", "v5editor.dat"}), 0);
  const std::vector<uint8_t> bytes = dir.ReadFile("v5editor.dat");
  EXPECT_EQ(bytes[0], 0x1B);  // 0, 1, 2, 3
}

TEST(V5TitleTest, RefusesWhatIsNoTitlePicture) {
  test::GameDirectory dir;
  std::string error;
  ASSERT_TRUE(WritePng(dir, "big.png", Checkers(640, 400), error)) << error;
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
  EXPECT_NE(message.find("not a PNG file"), std::string::npos) << message;
  EXPECT_EQ(RunTool({"to-dat", "big.png"}, &message), 2);
  EXPECT_NE(message.find("usage"), std::string::npos);
}

// The checksum of a PNG chunk (CRC-32), worked out bit by bit: no zlib is needed for it, which
// not every build has.
uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t byte : bytes) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A chunk of a PNG file: its length, type, data and checksum.
void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  auto word = [&](uint32_t value) {
    for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(value >> shift));
  };
  word(static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so these two are joined first.
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  word(Crc32(typed));
}

// A few bytes may declare a picture of gigabytes: its size is judged from the header alone.
TEST(V5TitleTest, APngDeclaringAnotherSizeIsRefusedFromItsHeader) {
  test::GameDirectory dir;
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(png, "IHDR", {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 8, 2, 0, 0, 0});
  AppendChunk(png, "IDAT", {});
  AppendChunk(png, "IEND", {});
  dir.WriteFile("huge.png", png);
  std::string message;
  EXPECT_EQ(RunTool({"to-dat", "huge.png", "v5editor.dat"}, &message), 1);
  EXPECT_NE(message.find("65535 x 65535"), std::string::npos) << message;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"huge.png"});
}

// A zlib stream of one fixed-code block: a zero byte, then `repeats` copies of the 258 bytes
// before, each in 13 bits: a few kilobytes that inflate to megabytes.
std::vector<uint8_t> ZerosBomb(int repeats) {
  std::vector<uint8_t> out = {0x78, 0x01};
  uint32_t buffer = 0;
  int filled = 0;
  auto bits = [&](uint32_t value, int count) {  // from the least significant bit
    for (int i = 0; i < count; ++i) {
      buffer |= ((value >> i) & 1) << filled;
      if (++filled == 8) out.push_back(static_cast<uint8_t>(buffer)), buffer = 0, filled = 0;
    }
  };
  auto code = [&](uint32_t value, int count) {  // a Huffman code, from its most significant bit
    for (int i = count - 1; i >= 0; --i) bits((value >> i) & 1, 1);
  };
  bits(1, 1), bits(1, 2);                                       // the last block, fixed codes
  code(0x30, 8);                                                // the literal 0
  for (int i = 0; i < repeats; ++i) code(0xC5, 8), code(0, 5);  // length 258, distance 1
  code(0, 7);                                                   // the end of the block
  if (filled > 0) out.push_back(static_cast<uint8_t>(buffer));
  out.insert(out.end(), {0, 0, 0, 1});  // a wrong check word: the size is refused before it
  return out;
}

TEST(V5TitleTest, HostilePngsAreRefusedBeforeTheDecoderTakesTheirMemory) {
  test::GameDirectory dir;
  auto png = [](const std::vector<uint8_t>& data, uint32_t length) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(bytes, "IHDR", {0, 0, 1, 64, 0, 0, 0, 200, 8, 2, 0, 0, 0});  // 320 x 200 RGB
    AppendChunk(bytes, "IDAT", data);
    if (length != data.size()) {  // a length that says more than the chunk holds
      for (int i = 0; i < 4; ++i) bytes[33 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    }
    AppendChunk(bytes, "IEND", {});
    return bytes;
  };
  // 40000 repeats: 65 KB that inflate to 10 MB, 50 times what 320 x 200 pixels can hold.
  const std::vector<uint8_t> bomb = ZerosBomb(40000);
  dir.WriteFile("bomb.png", png(bomb, static_cast<uint32_t>(bomb.size())));
  dir.WriteFile("cut.png", png({1, 2, 3}, 0x7FFFFFF0));
  std::string message;
  EXPECT_EQ(RunTool({"to-dat", "bomb.png", "v5editor.dat"}, &message), 1);
  EXPECT_NE(message.find("more image data than its size holds"), std::string::npos) << message;
  EXPECT_EQ(RunTool({"to-dat", "cut.png", "v5editor.dat"}, &message), 1);
  EXPECT_NE(message.find("a chunk runs past its end"), std::string::npos) << message;
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bomb.png", "cut.png"}));
}

#ifndef _WIN32  // Windows has no FIFOs in its folders
// The title picture is a regular file, as the editor reads it: a FIFO holds nothing up.
TEST(V5TitleTest, OnlyARegularFileIsATitlePicture) {
  test::GameDirectory dir;
  std::string error;
  ASSERT_TRUE(WritePng(dir, "in.png", Checkers(320, 200), error)) << error;
  ASSERT_EQ(::mkfifo("v5editor.dat", 0644), 0);
  std::string message;
  EXPECT_EQ(RunTool({"to-png", "v5editor.dat", "out.png"}, &message), 1);
  EXPECT_EQ(message, "v5title: cannot read v5editor.dat: access denied\n");
  EXPECT_EQ(RunTool({"to-dat", "in.png", "v5editor.dat"}, &message), 1);
  EXPECT_EQ(message, "v5title: cannot write v5editor.dat: access denied\n");
  EXPECT_TRUE(std::filesystem::is_fifo("v5editor.dat"));
}
#endif

TEST(V5TitleTest, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    std::string message;
    std::string output;
    EXPECT_EQ(RunTool({option}, &message, &output), 0) << option;
    // rfind from position 0 tests for a prefix. The std::string makes the comparison one of text,
    // not of pointers.
    EXPECT_EQ(output.rfind(option == std::string("--help") ? "usage: v5title" : "v5title ", 0), 0u)
        << output;
    EXPECT_EQ(message, "") << option;
  }
}

}  // namespace
}  // namespace v5
