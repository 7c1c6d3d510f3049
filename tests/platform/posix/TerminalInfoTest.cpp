/*
 * Checks what ReadTerminalInfo reports for several terminal names, compares the program's built-in
 * description field by field with the terminfo entry of the system running the tests, and follows
 * the character set through a change of locale. The descriptor passed is -1 throughout, so no
 * terminal has to be open. The last test changes LC_CTYPE, which the whole process shares, and
 * puts it back at its end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/posix/BuiltInTerminals.h"
#include "platform/posix/TerminalInfo.h"

namespace v5 {
namespace {

TEST(TerminalInfoTest, EntriesAsTerminfoHasThem) {
  struct {
    const char* term;
    int colours;
    bool erasesInColour, alternateScreen;
    const char* enterAlternate;
    bool hasBlock;  // the full block among the alternate set's line drawing
  } const cases[] = {
      {"xterm-256color", 256, true, true, "\x1b(0", false},
      {"screen", 8, false, true, "\x0e", true},  // GNU screen: no background-colour erase
      {"linux", 8, true, false, "\x0e", true},
      {"vt220", -1, false, false, "\x1b(0", false},  // its "$<2>" of padding is no text to send
      {"no-such-terminal", 8, false, false, "", false},
  };
  for (const auto& c : cases) {
    const TerminalInfo info = ReadTerminalInfo(c.term, -1);
    // An entry that gives no colour count reads as -1 (vt220), while a name with no entry at all
    // falls back to 8.
    EXPECT_EQ(info.colours, c.colours) << c.term;
    EXPECT_EQ(info.erasesInColour, c.erasesInColour) << c.term;
    EXPECT_EQ(!info.enterAltScreen.empty(), c.alternateScreen) << c.term;
    EXPECT_EQ(info.characters.enterAlternate, c.enterAlternate) << c.term;
    // The string holds pairs: the VT100 name of a line-drawing character, then the character to
    // send for it. '0' names the solid block, so "00" is the block sent as '0'.
    EXPECT_EQ(info.characters.alternatePairs.find("00") != std::string::npos, c.hasBlock) << c.term;
  }
}

// Where no terminfo entry can be read, the program's own description stands in for it: it
// must say what this system's entry says.
TEST(TerminalInfoTest, BuiltInDescriptionIsTheTerminfoEntry) {
  const TerminalInfo entry = ReadTerminalInfo("xterm-256color", -1);
  // Stops here when the system has no usable entry, as the comparisons below would then be with
  // fallback values.
  ASSERT_TRUE(entry.movesCursor);
  TerminalInfo builtIn;
  // The locale decides utf8, not the terminal, so it is copied first and both descriptions stand
  // on the same character set.
  builtIn.characters.utf8 = entry.characters.utf8;
  ASSERT_TRUE(DescribeBuiltInTerminal("xterm-256color", builtIn));
  EXPECT_EQ(builtIn.colours, entry.colours);
  EXPECT_EQ(builtIn.enterAltScreen, entry.enterAltScreen);
  EXPECT_EQ(builtIn.leaveAltScreen, entry.leaveAltScreen);
  EXPECT_EQ(builtIn.showCursor, entry.showCursor);
  EXPECT_EQ(builtIn.erasesInColour, entry.erasesInColour);
  EXPECT_EQ(builtIn.movesCursor, entry.movesCursor);
  EXPECT_EQ(builtIn.characters.alternatePairs, entry.characters.alternatePairs);
  EXPECT_EQ(builtIn.characters.enableAlternate, entry.characters.enableAlternate);
  EXPECT_EQ(builtIn.characters.enterAlternate, entry.characters.enterAlternate);
  EXPECT_EQ(builtIn.characters.leaveAlternate, entry.characters.leaveAlternate);

  // The whole name has to match: "xterm" is only the start of the known name and is refused. A
  // refusal, also for null, leaves the caller's struct at its defaults.
  for (const char* other : {"xterm", "screen-256color", "", static_cast<const char*>(nullptr)}) {
    TerminalInfo untouched;
    EXPECT_FALSE(DescribeBuiltInTerminal(other, untouched)) << (other ? other : "nullptr");
    EXPECT_EQ(untouched.colours, TerminalInfo{}.colours);
    EXPECT_TRUE(untouched.enterAltScreen.empty());
  }
}

TEST(TerminalInfoTest, CharacterSetFollowsTheLocale) {
  // Copied into a string because later setlocale calls may overwrite the text this one returns.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_FALSE(LocaleIsUtf8());
  EXPECT_FALSE(ReadTerminalInfo("xterm-256color", -1).characters.utf8);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_TRUE(LocaleIsUtf8());
  // Without a terminal name the character set still comes from the locale.
  EXPECT_TRUE(ReadTerminalInfo(nullptr, -1).characters.utf8);
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace v5
