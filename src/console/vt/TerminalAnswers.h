#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace v5 {

// The questions the front end asks the terminal, once, at start-up, in one write: where the
// cursor stands on the normal screen (before the switch to the alternate one), whether the
// kitty keyboard protocol is spoken, whether frames can be drawn in one synchronized update
// (DECRQM for mode 2026), and the primary device attributes. Every terminal answers
// the last, and answers in order, so its answer ends the waiting for the others.
inline constexpr std::string_view kCursorPositionQuery = "\x1b[6n";
inline constexpr std::string_view kKittyKeyboardQuery = "\x1b[?u";
inline constexpr std::string_view kSynchronizedOutputQuery = "\x1b[?2026$p";
inline constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";

// Turns on the kitty keyboard protocol's first level (keys reported without ambiguity) on the
// screen in use, and takes it off again.
inline constexpr std::string_view kKittyKeyboardOn = "\x1b[>1u";
inline constexpr std::string_view kKittyKeyboardOff = "\x1b[<u";

struct StartUpAnswers {
  // ESC [ row ; column R: counted from 1.
  std::optional<int> cursorRow, cursorColumn;
  // ESC [ ? flags u: the terminal speaks the protocol.
  std::optional<int> kittyKeyboardFlags;
  // ESC [ ? 2026 ; state $ y: set (1) or reset (2) means the terminal has the mode.
  std::optional<bool> synchronizedOutput;
  // ESC [ ? ... c, whole.
  std::optional<std::string> deviceAttributes;
};

// Takes the answers out of the bytes received so far, leaving every other byte (keys typed
// meanwhile) where it was, and an answer cut short for the next bytes. True once the device
// attributes have come: nothing more is to be waited for.
bool TakeStartUpAnswers(std::string& received, StartUpAnswers& answers);

}  // namespace v5
