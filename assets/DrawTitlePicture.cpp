// Draws the project's own title picture and writes it as a title picture file: the program's
// name and "Character Editor" in a pixel font, a frame and a shield, in the four colours.
#include <cstdio>
#include <string_view>

#include "shell/TitlePicture.h"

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
    {'K', {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'P', {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
    {'Y', {"X...X", "X...X", ".X.X.", "..X..", "..X..", "..X..", "..X.."}},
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
  static int TextWidth(std::string_view text, int scale) {
    return static_cast<int>(text.size()) * 6 * scale - scale;
  }
  // Writes text centred on the picture's middle column, each font pixel a square of `scale`.
  void CentredText(std::string_view text, int top, int scale, Colour colour) {
    int left = (kTitleWidth - TextWidth(text, scale)) / 2;
    for (char ch : text) {
      if (const Glyph* glyph = FindGlyph(ch)) {
        for (int row = 0; row < 7; ++row) {
          for (int column = 0; column < 5; ++column) {
            if (glyph->rows[row][column] == 'X') {
              Fill(left + column * scale, top + row * scale, scale, scale, colour);
            }
          }
        }
      }
      left += 6 * scale;
    }
  }
  const v5::TitlePixels& pixels() const { return pixels_; }

 private:
  v5::TitlePixels pixels_{};
};

void DrawFrame(Canvas& canvas) {
  canvas.Box(4, 4, kTitleWidth - 8, kTitleHeight - 8, 3, kBrown);
  canvas.Box(10, 10, kTitleWidth - 20, kTitleHeight - 20, 1, kGreen);
  // A small diamond in each corner, between the two lines.
  for (auto [cx, cy] : {std::pair{7, 7},
                        {kTitleWidth - 8, 7},
                        {7, kTitleHeight - 8},
                        {kTitleWidth - 8, kTitleHeight - 8}}) {
    for (int d = -3; d <= 3; ++d) {
      const int half = 3 - (d < 0 ? -d : d);
      for (int x = -half; x <= half; ++x) canvas.Set(cx + x, cy + d, kRed);
    }
  }
}

// A shield with a brown rim, a red field and a green V: straight sides, then a point.
void DrawShield(Canvas& canvas, int centre, int top) {
  constexpr int kHalfWidth = 20;
  constexpr int kStraight = 24;
  constexpr int kHeight = 50;
  for (int y = 0; y < kHeight; ++y) {
    int half = kHalfWidth;
    if (y >= kStraight) half = kHalfWidth * (kHeight - y) / (kHeight - kStraight);
    for (int x = -half; x <= half; ++x) {
      const bool rim = y < 3 || x <= -half + 2 || x >= half - 2;
      canvas.Set(centre + x, top + y, rim ? kBrown : kRed);
    }
  }
  // The V: two strokes from the upper corners to a point low in the field.
  for (int y = 8; y < 38; ++y) {
    const int offset = 13 - (y - 8) * 13 / 30;
    for (int w = -2; w <= 2; ++w) {
      canvas.Set(centre - offset + w, top + y, kGreen);
      canvas.Set(centre + offset + w, top + y, kGreen);
    }
  }
}

v5::TitlePixels DrawTitle() {
  Canvas canvas;
  DrawFrame(canvas);
  canvas.CentredText("V5EDITOR", 27, 4, kBrown);  // shadow
  canvas.CentredText("V5EDITOR", 25, 4, kRed);
  canvas.Fill(70, 63, 180, 2, kGreen);
  DrawShield(canvas, kTitleWidth / 2, 74);
  canvas.CentredText("Character Editor", 138, 2, kGreen);
  canvas.CentredText("PRESS ANY KEY", 172, 1, kBrown);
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
