#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/vt/TerminalAnswers.h"

namespace v5 {
namespace {

TEST(TerminalAnswersTest, AnswersAreTakenOutAndKeysTypedMeanwhileStay) {
  std::string received = "x\x1b[12;40R\x1b[A\x1b[?1u\x1b[?64;1;2;4c\x1b[B";
  StartUpAnswers answers;
  EXPECT_TRUE(TakeStartUpAnswers(received, answers));
  EXPECT_EQ(received, "x\x1b[A\x1b[B");
  EXPECT_EQ(answers.cursorRow, 12);
  EXPECT_EQ(answers.cursorColumn, 40);
  EXPECT_EQ(answers.kittyKeyboardFlags, 1);
  EXPECT_EQ(answers.deviceAttributes, "\x1b[?64;1;2;4c");
}

TEST(TerminalAnswersTest, AnswersCutShortWaitForTheirRest) {
  StartUpAnswers answers;
  std::string received = "\x1b[3;1R\x1b[?6";
  EXPECT_FALSE(TakeStartUpAnswers(received, answers));
  EXPECT_EQ(received, "\x1b[?6");
  received += "2;22c";
  EXPECT_TRUE(TakeStartUpAnswers(received, answers));
  EXPECT_EQ(received, "");
  EXPECT_EQ(answers.cursorRow, 3);
  // A terminal without the keyboard protocol says nothing of it.
  EXPECT_FALSE(answers.kittyKeyboardFlags.has_value());
}

// Only the first cursor report is the answer; a later one (Shift-F3 is ESC [ 1 ; 2 R) is a key.
TEST(TerminalAnswersTest, EachAnswerIsTakenOnce) {
  StartUpAnswers answers;
  std::string received = "\x1b[5;1R\x1b[1;2R\x1b[?0u\x1b[?1u\x1b[?1;2c\x1b[?1;2c";
  EXPECT_TRUE(TakeStartUpAnswers(received, answers));
  EXPECT_EQ(received, "\x1b[1;2R\x1b[?1u\x1b[?1;2c");
  EXPECT_EQ(answers.cursorRow, 5);
  EXPECT_EQ(answers.kittyKeyboardFlags, 0);
}

}  // namespace
}  // namespace v5

namespace v5 {
namespace {

// DECRQM's answer for mode 2026: set or reset means the terminal has it, 0 (not known) and 4
// (always off) that it has not.
TEST(TerminalAnswersTest, SynchronizedOutputFromTheModeReport) {
  struct {
    const char* answer;
    std::optional<bool> synchronized;
  } const cases[] = {
      {"\x1b[?2026;1$y", true},  {"\x1b[?2026;2$y", true},         {"\x1b[?2026;0$y", false},
      {"\x1b[?2026;4$y", false}, {"\x1b[?1036;2$y", std::nullopt},  // another mode's report
  };
  for (const auto& c : cases) {
    StartUpAnswers answers;
    std::string received = std::string(c.answer) + "\x1b[?62c";
    EXPECT_TRUE(TakeStartUpAnswers(received, answers));
    EXPECT_EQ(answers.synchronizedOutput, c.synchronized) << c.answer + 1;
    EXPECT_EQ(received, c.synchronized.has_value() ? "" : c.answer) << c.answer + 1;
  }
  // Cut short, it waits for its rest; once taken, a second report stays.
  StartUpAnswers answers;
  std::string received = "\x1b[?2026;2";
  EXPECT_FALSE(TakeStartUpAnswers(received, answers));
  received += "$y\x1b[?2026;0$y";
  EXPECT_FALSE(TakeStartUpAnswers(received, answers));
  EXPECT_EQ(answers.synchronizedOutput, true);
  EXPECT_EQ(received, "\x1b[?2026;0$y");
}

}  // namespace
}  // namespace v5
