#include <gtest/gtest.h>

#include <clocale>
#include <string>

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
    EXPECT_EQ(info.colours, c.colours) << c.term;
    EXPECT_EQ(info.erasesInColour, c.erasesInColour) << c.term;
    EXPECT_EQ(!info.enterAltScreen.empty(), c.alternateScreen) << c.term;
    EXPECT_EQ(info.characters.enterAlternate, c.enterAlternate) << c.term;
    EXPECT_EQ(info.characters.alternatePairs.find("00") != std::string::npos, c.hasBlock) << c.term;
  }
}

TEST(TerminalInfoTest, CharacterSetFollowsTheLocale) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_FALSE(LocaleIsUtf8());
  EXPECT_FALSE(ReadTerminalInfo("xterm-256color", -1).characters.utf8);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_TRUE(LocaleIsUtf8());
  EXPECT_TRUE(ReadTerminalInfo(nullptr, -1).characters.utf8);
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace v5
