#include <gtest/gtest.h>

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
