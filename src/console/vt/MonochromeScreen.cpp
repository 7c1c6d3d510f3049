#include "console/vt/MonochromeScreen.h"

#include "console/vt/TerminalColours.h"

namespace v5 {
namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kFullBlock = 0xDB;

// The background as a terminal without colour shows it: black, light grey (reversed) or blue
// (underlined), which stands for every dark one.
uint8_t ShownBackground(uint8_t background) {
  return Background(ShownAttribute(MakeAttribute(7, background), ColourMode::kMonochrome));
}

Cell WithBackground(const Cell& cell, uint8_t background) {
  return {cell.ch, MakeAttribute(Foreground(cell.attr), background, Blinks(cell.attr))};
}

// Each run of cells on black that holds a name and has one dark background on both sides.
void LightBarsOnBlack(Screen& screen, int row) {
  for (int start = 2; start < Screen::kColumns; ++start) {
    const uint8_t before = Background(screen.At(start - 1, row).attr);
    if (Background(screen.At(start, row).attr) != kBlack || ShownBackground(before) == kBlack ||
        ShownBackground(before) == kLightGrey) {
      continue;
    }
    int end = start;
    bool named = false;
    while (end <= Screen::kColumns && Background(screen.At(end, row).attr) == kBlack) {
      named = named || !IsBlank(screen.At(end, row));
      ++end;
    }
    if (named && end <= Screen::kColumns && Background(screen.At(end, row).attr) == before) {
      for (int column = start; column < end; ++column) {
        screen.SetCell(column, row, WithBackground(screen.At(column, row), kLightGrey));
      }
    }
    start = end;
  }
}

}  // namespace

Screen ShownWithoutColour(const Screen& screen) {
  Screen shown = screen;
  for (int row = 1; row <= Screen::kRows; ++row) {
    LightBarsOnBlack(shown, row);
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = shown.At(column, row);
      if (cell.ch != kFullBlock) continue;
      const bool reversed = ShownBackground(Background(cell.attr)) == kLightGrey;
      shown.SetCell(column, row, WithBackground({' ', cell.attr}, reversed ? kBlack : kLightGrey));
    }
  }
  return shown;
}

}  // namespace v5
