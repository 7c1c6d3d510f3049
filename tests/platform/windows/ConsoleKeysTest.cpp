// Key events of the Windows console, as a console (or Wine's, in a terminal) delivers them, to
// the PC key presses the screens act on.

#include <gtest/gtest.h>

#include <vector>

#include "platform/windows/ConsoleKeys.h"

namespace v5 {
namespace {

constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl, so a test for either modifier alone
// would also match it.
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// Builds one event as the console would hand it over. The virtual key, scan code and character are
// given separately because the cases need combinations where one of them is 0.
KEY_EVENT_RECORD KeyEvent(WORD virtualKey, WORD scan, WCHAR ch, DWORD state = 0, bool down = true) {
  KEY_EVENT_RECORD event{};
  event.bKeyDown = down;
  event.wRepeatCount = 1;
  event.wVirtualKeyCode = virtualKey;
  event.wVirtualScanCode = scan;
  event.uChar.UnicodeChar = ch;
  event.dwControlKeyState = state;
  return event;
}

struct KeyCase {
  // Becomes part of the test's name, so it has to be unique in its list and made of letters and
  // digits.
  const char* name;
  KEY_EVENT_RECORD event;
  // Empty when the event types nothing, as for a release or a modifier pressed alone.
  std::optional<KeyPress> expected;
};

class ConsoleKeysTest : public ::testing::TestWithParam<KeyCase> {};

// KeyPressOf sees one event with no knowledge of those before it. What depends on earlier events
// is tested with ConsoleKeyReader further down.
TEST_P(ConsoleKeysTest, GivesThePcKeyPress) {
  EXPECT_EQ(KeyPressOf(GetParam().event), GetParam().expected);
}

// Character holds a code page 437 code, Special a PC scan code. U+00E9 therefore gives 130 and
// U+2554 gives 201, while U+20AC has no place in that code page and gives nothing. Alt with N
// keeps the key's own scan code, 49, but Alt with 1 gives 120 although the event says 2. Shift
// leaves the Right key's code as it is, whereas Ctrl changes it. Events with virtual key 0 and
// scan code 0 are judged by their character alone.
INSTANTIATE_TEST_SUITE_P(
    KeyEvents, ConsoleKeysTest,
    ::testing::Values(
        KeyCase{"Letter", KeyEvent('A', 30, L'a'), Character('a')},
        KeyCase{"Capital", KeyEvent('Q', 16, L'Q', kShift), Character('Q')},
        KeyCase{"Return", KeyEvent(VK_RETURN, 28, L'\r'), Character(kReturn)},
        KeyCase{"CtrlReturn", KeyEvent(VK_RETURN, 28, L'\n', kCtrl), Character('\n')},
        KeyCase{"Backspace", KeyEvent(VK_BACK, 14, L'\b'), Character(kBackspace)},
        KeyCase{"Tab", KeyEvent(VK_TAB, 15, L'\t'), Character(kTab)},
        KeyCase{"ShiftTab", KeyEvent(VK_TAB, 15, L'\t', kShift), Special(kScanShiftTab)},
        // Wine's console gives Esc no character.
        KeyCase{"EscWithCharacter", KeyEvent(VK_ESCAPE, 1, 27), Character(kEsc)},
        KeyCase{"EscWithout", KeyEvent(VK_ESCAPE, 1, 0), Character(kEsc)},
        KeyCase{"CtrlA", KeyEvent('A', 30, 1, kCtrl), Character(kCtrlA)},
        KeyCase{"CtrlC", KeyEvent('C', 46, 3, kCtrl), Character(kCtrlC)},
        KeyCase{"CtrlAt", KeyEvent('2', 3, 0, kCtrl | kShift), Special(kScanCtrlAt)},
        KeyCase{"Right", KeyEvent(VK_RIGHT, 77, 0, ENHANCED_KEY), Special(kScanRight)},
        KeyCase{"ShiftRight", KeyEvent(VK_RIGHT, 77, 0, kShift), Special(kScanRight)},
        KeyCase{"CtrlRight", KeyEvent(VK_RIGHT, 77, 0, kCtrl), Special(kScanCtrlRight)},
        KeyCase{"AltUp", KeyEvent(VK_UP, 72, 0, kAlt), Special(kScanAltUp)},
        KeyCase{"PgDn", KeyEvent(VK_NEXT, 81, 0), Special(kScanPgDn)},
        KeyCase{"Insert", KeyEvent(VK_INSERT, 82, 0), Special(kScanInsert)},
        KeyCase{"F1", KeyEvent(VK_F1, 59, 0), Special(kScanF1)},
        KeyCase{"ShiftF1", KeyEvent(VK_F1, 59, 0, kShift), Special(kScanShiftF1)},
        KeyCase{"CtrlF1", KeyEvent(VK_F1, 59, 0, kCtrl), Special(kScanCtrlF1)},
        KeyCase{"AltF1", KeyEvent(VK_F1, 59, 0, kAlt), Special(kScanAltF1)},
        KeyCase{"F10", KeyEvent(VK_F10, 68, 0), Special(kScanF10)},
        // The console gives F11 and F12 their keyboard scan codes, the PC's BIOS others.
        KeyCase{"F11", KeyEvent(VK_F11, 87, 0), Special(kScanF11)},
        KeyCase{"F12", KeyEvent(VK_F12, 88, 0), Special(kScanF12)},
        KeyCase{"AltLetter", KeyEvent('N', 49, L'n', kAlt), Special(49)},
        KeyCase{"AltDigit", KeyEvent('1', 2, L'1', kAlt), Special(120)},
        KeyCase{"AltGrTypesItsCharacter", KeyEvent('Q', 16, L'@', kAltGr), Character('@')},
        KeyCase{"CodePage437Letter", KeyEvent(0, 0, 0x00E9), Character(130)},
        KeyCase{"CodePage437Line", KeyEvent(0, 0, 0x2554), Character(201)},
        KeyCase{"NoCodePage437Character", KeyEvent(0, 0, 0x20AC), std::nullopt},
        KeyCase{"HalfOfAPair", KeyEvent(0, 0, 0xD83D), std::nullopt},
        KeyCase{"Release", KeyEvent('A', 30, L'a', 0, false), std::nullopt},
        KeyCase{"ShiftAlone", KeyEvent(VK_SHIFT, 42, 0, kShift), std::nullopt},
        KeyCase{"AltAlone", KeyEvent(VK_MENU, 56, 0, kAlt), std::nullopt},
        // Alt with digits on the numeric keypad: the character comes as Alt is let go.
        KeyCase{"AltKeypadCharacter", KeyEvent(VK_MENU, 56, 0x00E9, 0, false), Character(130)},
        KeyCase{"NoPcKey", KeyEvent(VK_LWIN, 91, 0), std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Runs of events as a console window delivers them for one typed key or composition.
struct RunCase {
  const char* name;
  // In order of delivery, releases included, since the order in which Alt and the letter are let
  // go is what sets the runs apart.
  std::vector<KEY_EVENT_RECORD> events;
  std::vector<KeyPress> expected;
};

class ConsoleKeyRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(ConsoleKeyRunTest, GivesOneKeyPressForEachKeyTyped) {
  // One reader takes the whole run, because the meaning of an Alt release depends on what was
  // pressed while Alt was down. Each run gets a new one, so nothing carries over between cases.
  ConsoleKeyReader reader;
  std::vector<KeyPress> keys;
  for (const KEY_EVENT_RECORD& event : GetParam().events) {
    if (const std::optional<KeyPress> key = reader.Read(event)) keys.push_back(*key);
  }
  // Compares the whole list, so a key typed twice, lost or out of order fails the run.
  EXPECT_EQ(keys, GetParam().expected);
}

// Stands for the last argument of KeyEvent, down, which is why it is false.
constexpr bool kUp = false;

// An Alt release carrying a character can mean two things. After Alt and K it repeats the letter:
// the press has already given Special(37), so the release with 'k' must give nothing. After Alt
// with keypad 1, 3, 0 the digits give nothing themselves, and the release with U+00E9 is the only
// source of Character(130). The last run types a plain 3 after an Alt letter, to show that
// ordinary keys are read normally again.
INSTANTIATE_TEST_SUITE_P(
    KeyRuns, ConsoleKeyRunTest,
    ::testing::Values(
        RunCase{"AltLetterLetGoInOrder",
                {KeyEvent(VK_MENU, 56, 0, kAlt), KeyEvent('K', 37, L'k', kAlt),
                 KeyEvent('K', 37, L'k', kAlt, kUp), KeyEvent(VK_MENU, 56, 0, 0, kUp)},
                {Special(37)}},
        // The release of Alt carries the letter: it is not typed a second time.
        RunCase{"AltLetGoBeforeTheLetter",
                {KeyEvent(VK_MENU, 56, 0, kAlt), KeyEvent('K', 37, L'k', kAlt),
                 KeyEvent(VK_MENU, 56, L'k', 0, kUp), KeyEvent('K', 37, L'k', 0, kUp)},
                {Special(37)}},
        RunCase{"AltKeypadComposition",
                {KeyEvent(VK_MENU, 56, 0, kAlt), KeyEvent(VK_NUMPAD1, 79, 0, kAlt),
                 KeyEvent(VK_NUMPAD1, 79, 0, kAlt, kUp), KeyEvent(VK_NUMPAD3, 81, 0, kAlt),
                 KeyEvent(VK_NUMPAD3, 81, 0, kAlt, kUp), KeyEvent(VK_NUMPAD0, 82, 0, kAlt),
                 KeyEvent(VK_NUMPAD0, 82, 0, kAlt, kUp), KeyEvent(VK_MENU, 56, 0x00E9, 0, kUp)},
                {Character(130)}},
        RunCase{"KeysAfterAnAltLetter",
                {KeyEvent(VK_MENU, 56, 0, kAlt), KeyEvent('M', 50, L'm', kAlt),
                 KeyEvent(VK_MENU, 56, L'm', 0, kUp), KeyEvent('M', 50, L'm', 0, kUp),
                 KeyEvent('3', 4, L'3'), KeyEvent('3', 4, L'3', 0, kUp)},
                {Special(50), Character('3')}}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// The break is VK_CANCEL going down; its release does not count, so one press is one break. Ctrl+C
// is not a break here: it stays an ordinary key, read as Character(kCtrlC) in the cases above.
TEST(ConsoleBreakKeyTest, CtrlBreakPressedIsTheBreak) {
  EXPECT_TRUE(IsBreakKey(KeyEvent(VK_CANCEL, 70, 0, kCtrl)));
  EXPECT_FALSE(IsBreakKey(KeyEvent(VK_CANCEL, 70, 0, kCtrl, kUp)));
  EXPECT_FALSE(IsBreakKey(KeyEvent('C', 46, 3, kCtrl)));
}

}  // namespace
}  // namespace v5
