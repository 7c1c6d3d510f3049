// Frames reach the terminal in one piece: inside one synchronized update where the terminal
// says it has them, else with the cursor hidden while a frame of more than one row is drawn.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "PtySession.h"
#include "support/GameDirectory.h"

namespace v5::e2e {
namespace {

const std::string kEditor = V5EDITOR_PATH;

size_t CountOf(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

struct Brackets {
  std::string_view begin, end, other;  // `other`: the bracket this terminal must not get
};
constexpr Brackets kSynchronized = {"\x1b[?2026h", "\x1b[?2026l", "\x1b[?25l"};
constexpr Brackets kHiddenCursor = {"\x1b[?25l", "\x1b[?25h", "\x1b[?2026h"};

class FramesInOnePieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.WriteFile("saved.gam", test::PatternedSave(7));
    directory_.WriteFile("v5editor.dat", std::vector<uint8_t>(16384, 0));
  }

  // The bytes the program sends for the keys, once it has drawn everything they bring.
  static std::string StepBytes(PtySession& session, std::string_view keys) {
    session.WaitForQuiet();
    const size_t mark = session.output().size();
    session.Send(keys);
    session.WaitForQuiet();
    return session.output().substr(mark);
  }

  static void ExpectFramesInOnePiece(PtySession& session, const Brackets& brackets) {
    session.WaitForQuiet();
    if (session.Text(10, 35, 10) != "Main  Menu") session.Send(" ");  // the title picture's key
    ASSERT_TRUE(session.WaitForText(10, 35, "Main  Menu"));
    session.WaitForQuiet();
    const size_t start = session.output().size();  // the title picture hides the cursor too
    // A change of screen: the one frame inside one pair of brackets.
    const std::string characterScreen = StepBytes(session, "1");
    ASSERT_NE(session.Text(10, 35, 10), "Main  Menu");
    EXPECT_TRUE(characterScreen.starts_with(brackets.begin)) << characterScreen;
    EXPECT_TRUE(characterScreen.ends_with(brackets.end)) << characterScreen;
    EXPECT_EQ(CountOf(characterScreen, brackets.begin), 1u);
    EXPECT_EQ(CountOf(characterScreen, brackets.other), 0u);
    const std::string menu = StepBytes(session, "q");
    ASSERT_TRUE(session.WaitForText(10, 35, "Main  Menu"));
    EXPECT_TRUE(menu.starts_with(brackets.begin) && menu.ends_with(brackets.end)) << menu;
    // The cursor stands where the program put it, shown.
    const std::pair<int, int> cursor = session.Cursor();
    EXPECT_EQ(StepBytes(session, "x").find(brackets.begin), std::string::npos)
        << "an invalid key redraws nothing but its own row";
    EXPECT_EQ(session.Cursor(), cursor);
    // A digit echoed is one run of one row: it goes out bare.
    StepBytes(session, "2\r");
    const std::string digit = StepBytes(session, "4");
    ASSERT_NE(session.Row(23).find("want?4"), std::string::npos) << session.Row(23);
    EXPECT_EQ(CountOf(digit, brackets.begin) + CountOf(digit, brackets.other), 0u) << digit;
    // From the menu on, each bracket is closed before the next opens.
    const std::string all = session.output().substr(start);
    size_t open = all.find(brackets.begin);
    while (open != std::string::npos) {
      const size_t close = all.find(brackets.end, open);
      ASSERT_NE(close, std::string::npos);
      const size_t next = all.find(brackets.begin, open + 1);
      EXPECT_TRUE(next == std::string::npos || next > close);
      open = next;
    }
  }

  test::GameDirectory directory_;
};

TEST_F(FramesInOnePieceTest, TerminalWithSynchronizedOutputGetsEachFrameInOneUpdate) {
  PtySession::Launch kitty;
  kitty.kittyKeyboard = true;
  kitty.synchronizedOutput = true;
  PtySession session(kEditor, 80, 25, {}, kitty);
  ExpectFramesInOnePiece(session, kSynchronized);
}

// libvterm answers that it does not know mode 2026.
TEST_F(FramesInOnePieceTest, OtherTerminalsHaveTheCursorHiddenWhileAFrameIsDrawn) {
  PtySession session(kEditor, 80, 25);
  ExpectFramesInOnePiece(session, kHiddenCursor);
}

}  // namespace
}  // namespace v5::e2e
