/*
 * Drives the console's key reading, pausing and writing against a scripted platform, to pin down
 * when a break ends the program. A test queues keys or a break, builds the console on the platform
 * and then makes the calls. BreakRequest is the way out, and the screen, the recorded pauses and
 * the keys left over show what was done before it was thrown.
 */
#include <gtest/gtest.h>

#include "console/Console.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

TEST(KeyReaderTest, SpecialKeyGivesZeroThenScanCode) {
  ScriptedPlatform platform;
  platform.PressSpecial(kScanRight).Type("m");
  Console console(platform);
  EXPECT_EQ(console.ReadKey(), 0);
  // 77 is also the code of 'M', so only the 0 read before it tells the arrow key from the letter.
  EXPECT_EQ(console.ReadKey(), 77);
  EXPECT_EQ(UpCase(console.ReadKey()), 'M');
  // The scan code came from the pending byte, not from a second wait.
  EXPECT_EQ(platform.screensAtKeyWait().size(), 2u);
}

TEST(KeyReaderTest, CtrlCTypedIsAnOrdinaryKey) {
  ScriptedPlatform platform;
  platform.Press(Character(kCtrlC));
  Console console(platform);
  EXPECT_EQ(console.ReadKey(), kCtrlC);
}

TEST(KeyReaderTest, BreakWritesCaretCAndEnds) {
  ScriptedPlatform platform;
  platform.Type("a").PressBreak().Type("bc");
  Console console(platform);
  console.MoveCursor(5, 5);
  EXPECT_EQ(console.ReadKey(), 'a');
  EXPECT_THROW(console.ReadKey(), BreakRequest);
  // "^C" goes where the cursor stood, then the line is ended, hence column 1 of row 6.
  EXPECT_EQ(console.screen().Text(5, 5, 6), "^C");
  EXPECT_EQ(console.screen().cursorRow(), 6);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_EQ(platform.keysLeft(), 0u);  // the type-ahead is emptied
}

TEST(KeyReaderTest, BreakNoticedAtNextTextWrite) {
  ScriptedPlatform platform;
  platform.PressBreak();
  Console console(platform);
  EXPECT_THROW(console.ReadKey(), BreakRequest);
  // The break stays in force after it was thrown once, so a caller that catches it and writes on
  // is stopped again.
  EXPECT_THROW(console.WriteText("more"), BreakRequest);
}

// A front end whose keyboard has gone (a script that ended) without a break flag raised.
class ClosedKeyboard : public ScriptedPlatform {
 public:
  // No key at all, even with keys queued: ReadKey must end here and not wait again.
  std::optional<KeyPress> WaitKey() override { return std::nullopt; }
};

TEST(KeyReaderTest, KeyboardThatGoesAwayEndsAsABreak) {
  ClosedKeyboard platform;
  platform.Type("typed ahead");
  Console console(platform);
  console.MoveCursor(3, 7);
  EXPECT_THROW(console.ReadKey(), BreakRequest);
  EXPECT_EQ(console.screen().Text(7, 3, 4), "^C");
  EXPECT_EQ(console.screen().cursorRow(), 8);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  // WaitKey took none of the queued keys, so it is the break that emptied them.
  EXPECT_EQ(platform.keysLeft(), 0u);
}

// The pause runs to its end, and the break waits for the next write, behind which "^C" stands.
TEST(KeyReaderTest, BreakDuringAPauseIsTakenAtTheNextWrite) {
  ScriptedPlatform platform;
  platform.PressBreakInPause(1);
  Console console(platform);
  console.WriteAt(Cga::LightRed, Cga::Black, 36, 22, "Invalid:");
  EXPECT_NO_THROW(console.Pause(500));
  ASSERT_EQ(platform.pauses().size(), 1u);
  EXPECT_EQ(platform.pauses()[0].milliseconds, 500);
  // Clearing is not a text write and passes with the break still pending.
  console.ClearScreen();
  EXPECT_THROW(console.WriteAt(Cga::White, Cga::Black, 1, 5, "Next"), BreakRequest);
  // The text is written out before the break is noticed: "Next" fills columns 1 to 4 and "^C"
  // follows in 5 and 6.
  EXPECT_EQ(console.screen().Text(5, 1, 6), "Next^C");
  EXPECT_EQ(console.screen().Text(22, 36, 43), "        ");
}

TEST(KeyReaderTest, PausePresentsScreenFirst) {
  ScriptedPlatform platform;
  Console console(platform);
  console.WriteAt(Cga::LightRed, Cga::Black, 36, 22, "Invalid:");
  console.Pause(500);
  ASSERT_EQ(platform.pauses().size(), 1u);
  EXPECT_EQ(platform.pauses()[0].milliseconds, 500);
  EXPECT_EQ(platform.pauses()[0].screen.Text(22, 36, 43), "Invalid:");
}

}  // namespace
}  // namespace v5
