#pragma once

#include <cstdint>

namespace v5 {

// The sixteen colours of the CGA text mode, numbered as the attribute byte holds them. As a
// background only the first eight can be shown: a light one shows as its dark half (White as
// LightGrey, Yellow as Brown).
enum class Cga : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// A text colour: one of the sixteen, steady or blinking. Implicit from a colour, so that a
// steady one is written as the colour alone: WriteAt(Cga::Yellow, Cga::Blue, ...).
struct TextColour {
  constexpr TextColour(Cga steady) : colour(steady) {}

  Cga colour;
  bool blinks = false;
};

constexpr TextColour Blinking(Cga colour) {
  TextColour blinking(colour);
  blinking.blinks = true;
  return blinking;
}

}  // namespace v5
