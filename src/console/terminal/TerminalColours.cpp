#include "console/terminal/TerminalColours.h"

#include <array>
#include <string_view>

#include "console/Screen.h"

namespace v5 {
namespace {

constexpr std::array<CgaColour, 16> kCgaColours = {{
    {0, 0x000000},   // black
    {4, 0x0000AA},   // blue
    {2, 0x00AA00},   // green
    {6, 0x00AAAA},   // cyan
    {1, 0xAA0000},   // red
    {5, 0xAA00AA},   // magenta
    {3, 0xAA5500},   // brown
    {7, 0xAAAAAA},   // light grey
    {8, 0x555555},   // dark grey
    {12, 0x5555FF},  // light blue
    {10, 0x55FF55},  // light green
    {14, 0x55FFFF},  // light cyan
    {9, 0xFF5555},   // light red
    {13, 0xFF55FF},  // light magenta
    {11, 0xFFFF55},  // yellow
    {15, 0xFFFFFF},  // white
}};

// A background counts as light when its luminance passes the middle grey; reverse video then
// stands for it without colour.
bool IsLight(uint8_t cga) {
  const uint32_t rgb = kCgaColours[cga].rgb;
  const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return 299 * r + 587 * g + 114 * b >= 1000 * 100;
}

void AppendRgb(std::string& sgr, std::string_view lead, uint32_t rgb) {
  sgr += lead;
  sgr += std::to_string(rgb >> 16) + ';' + std::to_string((rgb >> 8) & 0xFF) + ';' +
         std::to_string(rgb & 0xFF);
}

}  // namespace

ColourMode ChooseColourMode(int terminfoColours, const char* colorTerm, const char* noColor) {
  if (noColor != nullptr && noColor[0] != '\0') return ColourMode::kMonochrome;
  const std::string_view term = colorTerm ? colorTerm : "";
  if (term == "truecolor" || term == "24bit") return ColourMode::kTrueColour;
  if (terminfoColours >= 16) return ColourMode::kAnsi16;
  if (terminfoColours >= 8) return ColourMode::kAnsi8;
  return ColourMode::kMonochrome;
}

const CgaColour& CgaColourOf(uint8_t cga) {
  return kCgaColours[cga & 0x0F];
}

uint8_t ShownAttribute(uint8_t attr, ColourMode mode) {
  if (mode != ColourMode::kMonochrome) return attr;
  const bool reverse = IsLight(Background(attr));
  const bool bold = Foreground(attr) >= 8;
  return MakeAttribute(bold ? 15 : 7, reverse ? 7 : 0, Blinks(attr));
}

std::string SelectGraphics(uint8_t attr, ColourMode mode) {
  const CgaColour& fg = CgaColourOf(Foreground(attr));
  const CgaColour& bg = CgaColourOf(Background(attr));
  std::string sgr = "\x1b[0";
  switch (mode) {
    case ColourMode::kTrueColour:
      AppendRgb(sgr, ";38;2;", fg.rgb);
      AppendRgb(sgr, ";48;2;", bg.rgb);
      break;
    case ColourMode::kAnsi16:
      sgr += ';' + std::to_string(fg.ansi < 8 ? 30 + fg.ansi : 90 + fg.ansi - 8);
      sgr += ';' + std::to_string(40 + bg.ansi);
      break;
    case ColourMode::kAnsi8:
      if (fg.ansi >= 8) sgr += ";1";
      sgr += ';' + std::to_string(30 + (fg.ansi & 7));
      sgr += ';' + std::to_string(40 + bg.ansi);
      break;
    case ColourMode::kMonochrome:
      if (Foreground(attr) >= 8) sgr += ";1";
      if (IsLight(Background(attr))) sgr += ";7";
      break;
  }
  if (Blinks(attr)) sgr += ";5";
  sgr += 'm';
  return sgr;
}

std::string ChangeGraphics(uint8_t from, uint8_t to, ColourMode mode) {
  std::string complete = SelectGraphics(to, mode);
  // With eight colours and without colour, bold and reverse carry meaning that a partial
  // change would have to undo one by one; those modes always start from the reset.
  if (mode != ColourMode::kAnsi16 && mode != ColourMode::kTrueColour) return complete;
  const CgaColour& fg = CgaColourOf(Foreground(to));
  const CgaColour& bg = CgaColourOf(Background(to));
  std::string sgr;
  if (Foreground(from) != Foreground(to)) {
    if (mode == ColourMode::kTrueColour) {
      AppendRgb(sgr, ";38;2;", fg.rgb);
    } else {
      sgr += ';' + std::to_string(fg.ansi < 8 ? 30 + fg.ansi : 90 + fg.ansi - 8);
    }
  }
  if (Background(from) != Background(to)) {
    if (mode == ColourMode::kTrueColour) {
      AppendRgb(sgr, ";48;2;", bg.rgb);
    } else {
      sgr += ';' + std::to_string(40 + bg.ansi);
    }
  }
  if (Blinks(from) != Blinks(to)) sgr += Blinks(to) ? ";5" : ";25";
  if (sgr.empty()) return "";
  sgr[0] = '[';
  sgr = "\x1b" + sgr + 'm';
  return sgr.size() < complete.size() ? sgr : complete;
}

}  // namespace v5
