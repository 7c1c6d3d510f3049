#include <gtest/gtest.h>

#include <algorithm>

#include "console/vt/ScreenRenderer.h"
#include "console/vt/TerminalCharacters.h"

namespace v5 {
namespace {

// The character sets of terminfo entries as they are: xterm switches G0 and has no block in its
// alternate set, screen and the Linux console shift to G1 (which screen must first be told to
// hold the line drawing), and a terminal without line drawing.
const CharacterSet kXterm = {false, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "",
                             "\x1b(0", "\x1b(B"};
const CharacterSet kScreen = {false, "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz",
                              "\x1b(B\x1b)0", "\x0e", "\x0f"};
const CharacterSet kNoLineDrawing = {false, "", "", "", ""};

bool IsAsciiOnly(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

std::string Encoded(const CharacterSet& set, std::string_view codes) {
  CharacterEncoder encoder(set);
  std::string out;
  for (char code : codes) encoder.Append(out, encoder.Shown(static_cast<uint8_t>(code)));
  encoder.LeaveAlternate(out);
  return out;
}

TEST(CharacterEncoderTest, EachKindOfTerminalGetsBytesItCanShow) {
  // A, a horizontal line, a double corner, the full block, the medium shade, e acute, a
  // smiling face, code 0 and a half block.
  const std::string codes("A\xC4\xC9\xDB\xB1\x82\x01\x00\xDC", 9);
  struct {
    const char* what;
    const CharacterSet& set;
    std::string bytes;
  } const cases[] = {
      {"UTF-8", CharacterSet{}, "A\u2500\u2554\u2588\u2592\u00E9\u263A \u2584"},
      {"xterm", kXterm,
       "\x1b(BA\x1b(0ql\x1b(B#\x1b(0"
       "a\x1b(Beo #"},
      {"screen", kScreen,
       "\x0f"
       "A\x1b(B\x1b)0\x0eql0a\x0f"
       "eo #"},
      {"no line drawing", kNoLineDrawing, "A-+##eo #"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encoded(c.set, codes), c.bytes) << c.what;
  }
}

TEST(CharacterEncoderTest, CodesThatLookAlikeShareAShownValue) {
  const CharacterEncoder xterm(kXterm);
  EXPECT_EQ(xterm.Shown(0xCD), xterm.Shown(0xC4));  // double and single lines: the same line
  EXPECT_NE(xterm.Shown(0xC4), xterm.Shown('-'));   // but not the ASCII minus
  EXPECT_EQ(xterm.Shown(0), xterm.Shown(' '));
  EXPECT_EQ(xterm.Shown(0xFF), xterm.Shown(' '));
  for (int code = 32; code < 127; ++code) EXPECT_EQ(xterm.Shown(code), char32_t(code));
  const CharacterEncoder utf8{CharacterSet{}};
  EXPECT_NE(utf8.Shown(0xCD), utf8.Shown(0xC4));
}

TEST(CharacterEncoderTest, RendererLeavesTheNormalSetAndSendsNothingTwice) {
  ScreenRenderer renderer(ColourMode::kAnsi16, false, kXterm);
  Screen screen;
  screen.MoveCursor(10, 3);
  for (uint8_t code : {0xC4, 0xC4, int('x')}) screen.Put(code);
  const std::string first = renderer.Render(screen);
  EXPECT_NE(first.find("\x1b(0qq\x1b(Bx"), std::string::npos);
  EXPECT_TRUE(IsAsciiOnly(first));
  EXPECT_EQ(renderer.Render(screen), "");
  // Lines for the normal screen come back in the normal set too.
  const std::string lines = ScreenRenderer::RenderCopy(screen, ColourMode::kAnsi16, kXterm,
                                                       ScreenPlacement{}, 25, std::nullopt);
  EXPECT_NE(lines.find("\x1b(0qq\x1b(Bx"), std::string::npos);
}

}  // namespace
}  // namespace v5
