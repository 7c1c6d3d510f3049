/*
 * Tests the line editor that reads an entry key by key, echoes it and returns the kept text, and
 * the number reading built on it. Keys are scripted up front, ReadLine consumes them up to Return,
 * and both the result and the echoed row are compared. The recall tests call it several times on
 * one console, since each entry is edited against the one before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/LineEntry.h"
#include "console/NumberEntry.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

class LineEntryTest : public ::testing::Test {
 protected:
  LineEntryTest() : console(platform) { console.Initialise(); }

  // Types the keys, presses Return and reads the line at column 10 of row 5.
  std::string Enter(std::string_view keys, int maxChars = 126) {
    // The keys go behind those a test has queued already, so a test can put special keys in front.
    platform.Type(keys).Press(Character(kReturn));
    console.MoveCursor(10, 5);
    return ReadLine(console, maxChars);
  }
  // Columns 10 to 30 are 21 cells, so an entry of two characters leaves 19 blanks.
  std::string Row5() const { return console.screen().Text(5, 10, 30); }

  // Must stand before the console, which is constructed from it.
  ScriptedPlatform platform;
  Console console;
};

std::string Repeat(char ch, int n) {
  return std::string(static_cast<size_t>(n), ch);
}

TEST_F(LineEntryTest, EchoesInCurrentColoursAndEndsTheLine) {
  console.SetTextColour(Cga::Yellow);
  console.SetBackground(Cga::Blue);
  EXPECT_EQ(Enter("Anna"), "Anna");
  EXPECT_EQ(console.screen().Text(5, 10, 13), "Anna");
  EXPECT_EQ(console.screen().At(10, 5).attr, MakeAttribute(14, 1));
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_EQ(console.screen().cursorRow(), 6);
}

TEST_F(LineEntryTest, KeepsOnlyTheFirstCharacters) {
  // The limit cuts the returned text, not the echo: all seven characters stay on the screen.
  EXPECT_EQ(Enter("Bertram", 4), "Bert");
  EXPECT_EQ(console.screen().Text(5, 10, 16), "Bertram");
}

TEST_F(LineEntryTest, BackspaceAndCtrlSEraseTheLastCharacter) {
  // The literal is split because "\x13d" would be read as one hexadecimal escape. Backspace leaves
  // "ab", Ctrl-S leaves "a", then the d is added.
  EXPECT_EQ(Enter("abc\b\x13"
                  "d"),
            "ad");
  EXPECT_EQ(Row5(), "ad" + Repeat(' ', 19));
}

TEST_F(LineEntryTest, BackspaceOnEmptyLineDoesNothing) {
  console.WriteAt(Cga::LightGrey, Cga::Black, 1, 5, "Question:");
  EXPECT_EQ(Enter("\b\b1"), "1");
  EXPECT_EQ(console.screen().Text(5, 1, 10), "Question:1");
}

TEST_F(LineEntryTest, EscAndCtrlAEraseTheWholeLine) {
  EXPECT_EQ(Enter("abc\x1b"
                  "de\x01"
                  "f"),
            "f");
  EXPECT_EQ(Row5(), "f" + Repeat(' ', 20));
}

TEST_F(LineEntryTest, OtherControlCharactersAndSpecialKeysAreIgnored) {
  // Both bytes of a special key must be dropped: a scan code left unread, such as 77, would come
  // in as the letter M.
  platform.Type("1").PressSpecial(kScanRight).PressSpecial(kScanF1).PressSpecial(kScanDelete);
  platform.Press(Character(kTab)).Press(Character(kCtrlZ)).Press(Character(0));
  EXPECT_EQ(Enter("2"), "12");
  EXPECT_EQ(Row5(), "12" + Repeat(' ', 19));
}

TEST_F(LineEntryTest, AcceptsCharactersAbove127) {
  EXPECT_EQ(Enter("\x80\xe9\xff"), "\x80\xe9\xff");
  EXPECT_EQ(console.screen().At(11, 5).ch, 0xe9);
}

TEST_F(LineEntryTest, FullLineIgnoresFurtherCharactersAndWraps) {
  // 126 characters fill the line, so g and h are neither kept nor echoed.
  const std::string line = Repeat('x', 120) + "abcdef";
  EXPECT_EQ(Enter(line + "gh"), line);
  // 71 characters fill row 5 from column 10, the rest continue on row 6.
  EXPECT_EQ(console.screen().Text(6, 1, 55), Repeat('x', 49) + "abcdef");
  EXPECT_EQ(console.screen().At(56, 6).ch, ' ');
}

TEST_F(LineEntryTest, ReturnOnTheLastRowScrolls) {
  console.WriteAt(Cga::LightGrey, Cga::Black, 1, 24, "above");
  console.MoveCursor(1, 25);
  platform.Type("9").Press(Character(kReturn));
  // Ending the line on row 25 moves everything up one row, the entry to row 24 and "above" to row
  // 23.
  EXPECT_EQ(ReadLine(console, 2), "9");
  EXPECT_EQ(console.screen().Text(23, 1, 5), "above");
  EXPECT_EQ(console.screen().Text(24, 1, 1), "9");
  EXPECT_EQ(console.screen().Text(25), Repeat(' ', 80));
  EXPECT_EQ(console.screen().cursorRow(), 25);
}

TEST_F(LineEntryTest, NothingToRecallBeforeTheFirstEntry) {
  EXPECT_EQ(Enter("\x06\x04"), "");
}

TEST_F(LineEntryTest, CtrlFRecallsThePreviousEntry) {
  Enter("42");
  EXPECT_EQ(Enter("\x06"), "42");
  EXPECT_EQ(Row5(), "42" + Repeat(' ', 19));
}

TEST_F(LineEntryTest, CtrlDRecallsOneCharacterAtATime) {
  Enter("Clara");
  // Typing x steps over the l of "Clara" as well, so the next two recalls give a and r.
  EXPECT_EQ(Enter("\x04x\x04\x04"), "Cxar");  // recall goes on behind the typed x
  EXPECT_EQ(Enter("\x04\x04"), "Cx");
}

TEST_F(LineEntryTest, RecallStopsAtTheEndOfThePreviousLine) {
  Enter("12345");
  Enter("ab");
  // The longer "12345" must not show through behind "ab".
  EXPECT_EQ(Enter("\x06"), "ab");
}

TEST_F(LineEntryTest, RecallBringsBackWhatThisEntryErased) {
  Enter("ab");
  // Four backspaces leave "1", and Ctrl-F brings back "2345" from this entry although the previous
  // one had only two characters.
  EXPECT_EQ(Enter("12345\b\b\b\b\x06"), "12345");
  EXPECT_EQ(Row5(), "12345" + Repeat(' ', 16));
}

TEST_F(LineEntryTest, ReadNumberConvertsTheKeptText) {
  platform.Type("99x").Press(Character(kReturn));
  // Only "99" is kept, so the x never reaches the conversion.
  EXPECT_EQ(ReadNumber(console, 2), (NumberEntry{0, 99}));
  platform.Press(Character(kReturn));
  EXPECT_EQ(ReadNumber(console, 4), (NumberEntry{1, 0}));
  platform.Type("   7").Press(Character(kReturn));
  // The two characters kept are both blanks; the 7 is cut off, and the error position is 3.
  EXPECT_EQ(ReadNumber(console, 2), (NumberEntry{3, 0}));
}

}  // namespace
}  // namespace v5
