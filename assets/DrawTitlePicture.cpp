// Draws the project's own title picture and writes it as a title picture file: the program's
// name and "Character Editor" in a pixel font, a frame and a shield, in the four colours.
#include <cstdio>
#include <string_view>

#include "savedgame/TitlePictureFormat.h"

namespace {

using v5::kTitleHeight;
using v5::kTitleWidth;

enum Colour : uint8_t { kBlack = 0, kGreen = 1, kRed = 2, kBrown = 3 };

struct Glyph {
  char ch;
  const char* rows[7];
};

// Five by seven, with only the letters the picture needs.
constexpr Glyph kFont[] = {
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'C', {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."}},
    {'D', {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'I', {".XXX.", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
    {'5', {"XXXXX", "X....", "XXXX.", "....X", "....X", "X...X", ".XXX."}},
    {'a', {".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"}},
    {'c', {".....", ".....", ".XXX.", "X....", "X....", "X...X", ".XXX."}},
    {'d', {"....X", "....X", ".XXXX", "X...X", "X...X", "X...X", ".XXXX"}},
    {'e', {".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."}},
    {'h', {"X....", "X....", "XXXX.", "X...X", "X...X", "X...X", "X...X"}},
    {'i', {"..X..", ".....", ".XX..", "..X..", "..X..", "..X..", ".XXX."}},
    {'o', {".....", ".....", ".XXX.", "X...X", "X...X", "X...X", ".XXX."}},
    {'r', {".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."}},
    {'t', {".X...", ".X...", "XXXX.", ".X...", ".X...", ".X..X", "..XX."}},
};

const Glyph* FindGlyph(char ch) {
  for (const Glyph& glyph : kFont) {
    if (glyph.ch == ch) return &glyph;
  }
  return nullptr;  // a blank
}

class Canvas {
 public:
  void Set(int x, int y, Colour colour) {
    if (x >= 0 && x < kTitleWidth && y >= 0 && y < kTitleHeight)
      pixels_[y * kTitleWidth + x] = colour;
  }
  void Fill(int left, int top, int width, int height, Colour colour) {
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) Set(x, y, colour);
    }
  }
  void Box(int left, int top, int width, int height, int thickness, Colour colour) {
    Fill(left, top, width, thickness, colour);
    Fill(left, top + height - thickness, width, thickness, colour);
    Fill(left, top, thickness, height, colour);
    Fill(left + width - thickness, top, thickness, height, colour);
  }
  static int TextWidth(std::string_view text, int scaleX, int gap) {
    return static_cast<int>(text.size()) * (5 * scaleX + gap) - gap;
  }
  // Writes text centred on the picture's middle column, each font pixel scaleX x scaleY and
  // `gap` pixels between letters.
  void CentredText(std::string_view text, int top, int scaleX, int scaleY, int gap, Colour colour) {
    int left = (kTitleWidth - TextWidth(text, scaleX, gap)) / 2;
    for (char ch : text) {
      if (const Glyph* glyph = FindGlyph(ch)) {
        for (int row = 0; row < 7; ++row) {
          for (int column = 0; column < 5; ++column) {
            if (glyph->rows[row][column] == 'X') {
              Fill(left + column * scaleX, top + row * scaleY, scaleX, scaleY, colour);
            }
          }
        }
      }
      left += 5 * scaleX + gap;
    }
  }
  const v5::TitlePixels& pixels() const { return pixels_; }

 private:
  v5::TitlePixels pixels_{};
};

// Lines are drawn thick enough to survive as block symbols on an 80 x 25 terminal, where a
// quarter of a cell covers about 2.4 x 4 pixels of the picture.
void DrawFrame(Canvas& canvas) {
  canvas.Fill(4, 4, kTitleWidth - 8, 6, kBrown);
  canvas.Fill(4, kTitleHeight - 10, kTitleWidth - 8, 6, kBrown);
  canvas.Fill(4, 4, 5, kTitleHeight - 8, kBrown);
  canvas.Fill(kTitleWidth - 9, 4, 5, kTitleHeight - 8, kBrown);
  canvas.Fill(16, 18, kTitleWidth - 32, 4, kGreen);
  canvas.Fill(16, kTitleHeight - 22, kTitleWidth - 32, 4, kGreen);
  canvas.Fill(16, 18, 3, kTitleHeight - 36, kGreen);
  canvas.Fill(kTitleWidth - 19, 18, 3, kTitleHeight - 36, kGreen);
  for (int x : {4, kTitleWidth - 16}) {
    for (int y : {4, kTitleHeight - 16}) canvas.Fill(x, y, 12, 12, kRed);
  }
}

// A shield with a brown rim, a red field and a green V: straight sides, then a point.
void DrawShield(Canvas& canvas, int centre, int top) {
  constexpr int kHalfWidth = 24;
  constexpr int kStraight = 22;
  constexpr int kHeight = 46;
  for (int y = 0; y < kHeight; ++y) {
    int half = kHalfWidth;
    if (y >= kStraight) half = kHalfWidth * (kHeight - y) / (kHeight - kStraight);
    for (int x = -half; x <= half; ++x) {
      const bool rim = y < 4 || y >= kHeight - 6 || x <= -half + 4 || x >= half - 4;
      canvas.Set(centre + x, top + y, rim ? kBrown : kRed);
    }
  }
  // The V: two strokes from the upper corners to a point low in the field.
  for (int y = 9; y < 34; ++y) {
    const int offset = 12 - (y - 9) * 12 / 25;
    for (int w = -2; w <= 2; ++w) {
      canvas.Set(centre - offset + w, top + y, kGreen);
      canvas.Set(centre + offset + w, top + y, kGreen);
    }
  }
}

v5::TitlePixels DrawTitle() {
  Canvas canvas;
  DrawFrame(canvas);
  canvas.CentredText("V5EDITOR", 26, 5, 6, 5, kRed);
  canvas.Fill(60, 73, 200, 4, kBrown);
  DrawShield(canvas, kTitleWidth / 2, 84);
  canvas.CentredText("Character Editor", 136, 3, 5, 2, kGreen);
  return canvas.pixels();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.dat\n", argv[0]);
    return 2;
  }
  const v5::TitlePictureBytes bytes = v5::EncodeTitlePicture(DrawTitle());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
