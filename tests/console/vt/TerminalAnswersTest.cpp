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

// What the terminal says of its colours, answering DECRQSS of the SGR in force after a
// 256-colour and a 24-bit selection, or XTGETTCAP's questions for "Co" and "RGB".
TEST(TerminalAnswersTest, ColoursOfEachAnswer) {
  struct {
    const char* answer;
    int colours;
  } const cases[] = {
      {"1$r0;38:5:130m", 256},  // xterm, with the reset it adds
      {"1$r38;5;130m", 256},
      {"1$r0;38:2::170:85:0m", kTwentyFourBitColours},  // xterm: an empty colour space
      {"1$r38:2:170:85:0m", kTwentyFourBitColours},
      {"1$r38;2;170;85;0m", kTwentyFourBitColours},
      {"0$r0;38;5;130m", 256},  // the other reading of the first number
      {"1$r0;33m", 0},          // kept as one of the eight: no more than terminfo says
      {"1$r0;38;5;1301m", 0},   // not the colour asked about
      {"1$r0;38:5:130", 0},     // no SGR
      {"0$r", 0},               // not known
      {"1+r436f=323536", 256},  // Co=256
      {"1+r436F=3136", 16},     // in capitals
      {"1+r524742=382f382f38", kTwentyFourBitColours},  // RGB=8/8/8
      {"1+r524742", kTwentyFourBitColours},
      {"1+r436f=323536;524742", kTwentyFourBitColours},
      {"1+r436f=3", 0},     // cut hexadecimal
      {"1+r436f=7a7a", 0},  // not a number
      {"0+r436f", 0},
      {"1+r6b637575=1b4f41", 0},  // another capability
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColoursOfAnswer(c.answer), c.colours) << c.answer;
  }
}

// The answers to the colour questions and to the one for Alt's Esc are taken out, the most
// colours kept; a string that is no answer (Alt+P typed, an answer cut short) stays.
TEST(TerminalAnswersTest, ColourAndAltAnswersAreTakenOut) {
  StartUpAnswers answers;
  std::string received =
      "\x1bP1$r0;38:5:130m\x1b\\\x1bP1$r0;38:5:130m\x1b\\\x1bP1+r436f=38\x1b\\\x1bP0+r\x1b\\"
      "\x1bPx\x1b\\\x1b[?1036;2$y\x1b[?1;2c\x1bP1$r";
  EXPECT_TRUE(TakeStartUpAnswers(received, answers));
  EXPECT_EQ(received, "\x1bPx\x1b\\\x1bP1$r");
  EXPECT_EQ(answers.colours, 256);
  EXPECT_EQ(answers.altSendsEscape, 2);

  // A terminal that knows none of it answers only the device attributes.
  StartUpAnswers none;
  received = "\x1b[?62c";
  EXPECT_TRUE(TakeStartUpAnswers(received, none));
  EXPECT_EQ(none.colours, 0);
  EXPECT_FALSE(none.altSendsEscape.has_value());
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
      {"\x1b[?2026;4$y", false}, {"\x1b[?2004;2$y", std::nullopt},  // a mode not asked about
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
