#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/vt/TerminalColours.h"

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

// Asked with the others, before the device attributes: the colours the terminal really has,
// whatever its terminfo entry says. A 256-colour and then a 24-bit foreground are selected,
// each followed by the question what is in force (DECRQSS of the SGR): a terminal that kept
// the selection has those colours. Then the reset, and XTGETTCAP's questions for the number of
// colours ("Co") and for 24-bit colour ("RGB"). A terminal that knows none of them ignores them.
inline constexpr std::string_view kColourQueries =
    "\x1b[38;5;130m\x1bP$qm\x1b\\"
    "\x1b[38;2;170;85;0m\x1bP$qm\x1b\\"
    "\x1b[0m"
    "\x1bP+q436f\x1b\\"
    "\x1bP+q524742\x1b\\";

// Whether the Alt key sends Esc before the key (xterm's metaSendsEscape, DECRQM for mode
// 1036); where the terminal has the mode and it is off, it is saved and turned on (rather than
// the eighth bit, which in UTF-8 arrives as a character), and put back as it was.
inline constexpr std::string_view kAltSendsEscapeQuery = "\x1b[?1036$p";
inline constexpr std::string_view kAltSendsEscapeOn = "\x1b[?1036s\x1b[?1036h";
inline constexpr std::string_view kAltSendsEscapeRestore = "\x1b[?1036r";

struct StartUpAnswers {
  // ESC [ row ; column R: counted from 1.
  std::optional<int> cursorRow, cursorColumn;
  // ESC [ ? flags u: the terminal speaks the protocol.
  std::optional<int> kittyKeyboardFlags;
  // ESC [ ? 2026 ; state $ y: set (1) or reset (2) means the terminal has the mode.
  std::optional<bool> synchronizedOutput;
  // The most colours the terminal said it has, in any of its answers to kColourQueries:
  // kTwentyFourBitColours for 24-bit ones, 0 where it said nothing.
  int colours = 0;
  // ESC [ ? 1036 ; state $ y: 0 the mode is not known, 1 on, 2 off, 3 always on, 4 always off.
  std::optional<int> altSendsEscape;
  // ESC [ ? ... c, whole.
  std::optional<std::string> deviceAttributes;
};

// Takes the answers out of the bytes received so far, leaving every other byte (keys typed
// meanwhile) where it was, and an answer cut short for the next bytes. True once the device
// attributes have come: nothing more is to be waited for.
bool TakeStartUpAnswers(std::string& received, StartUpAnswers& answers);

// The colours an answer to kColourQueries tells, without its DCS and ST: one to DECRQSS
// ("1$r" and the SGR in force, as "0;38:5:130m" or "38;2;170;85;0m") or to XTGETTCAP ("1+r"
// and the capability's name in hexadecimal, with "=" and its value in hexadecimal). 0 where
// it tells none, as the answers "0$r" and "0+r" for what the terminal does not know.
int ColoursOfAnswer(std::string_view answer);

}  // namespace v5
