#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "console/vt/TerminalAnswers.h"
#include "platform/posix/KeyInput.h"
#include "platform/posix/PseudoTerminal.h"

namespace v5 {
namespace {

using namespace std::chrono_literals;

class KeyInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(pipe_), 0); }
  void TearDown() override {
    ::close(pipe_[0]);
    if (pipe_[1] >= 0) ::close(pipe_[1]);
  }
  void Write(std::string_view bytes) {
    ASSERT_EQ(::write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseInput() {
    ::close(pipe_[1]);
    pipe_[1] = -1;
  }

  int pipe_[2] = {-1, -1};
  SignalWatch signals_;
};

// Takes the start-up answers, as the terminal front end does.
bool ReadStartUpAnswers(KeyInput& input, StartUpAnswers& answers, std::chrono::milliseconds wait) {
  input.ReadAnswers([&](std::string& received) { return TakeStartUpAnswers(received, answers); },
                    KeyDecoder::Clock::now() + wait);
  return answers.deviceAttributes.has_value();
}

TEST_F(KeyInputTest, AnswersToQueriesLeaveTheKeysTypedMeanwhile) {
  KeyInput input(pipe_[0], signals_, false);
  Write("a\x1b[?1u\x1b[?64;1;2;6cb");
  StartUpAnswers answers;
  ASSERT_TRUE(ReadStartUpAnswers(input, answers, 1s));
  EXPECT_EQ(answers.deviceAttributes, "\x1b[?64;1;2;6c");
  EXPECT_EQ(answers.kittyKeyboardFlags, 1);
  EXPECT_EQ(input.Wait(std::nullopt).key, Character('a'));
  EXPECT_EQ(input.Wait(std::nullopt).key, Character('b'));
}

TEST_F(KeyInputTest, KeyKeptByAQueryWhileDrawingEndsTheWait) {
  KeyInput input(pipe_[0], signals_, false);
  // Drawing asks the terminal something; the user has typed a key meanwhile. The wait must
  // return that key rather than block on an input that now holds nothing.
  const auto draw = [&] {
    Write("z\x1b[?1;2c");
    StartUpAnswers answers;
    ASSERT_TRUE(ReadStartUpAnswers(input, answers, 1s));
  };
  ::alarm(10);  // a wait that blocks for ever ends the test here, as a failure
  const KeyInput::Event event = input.Wait(std::nullopt, true, draw);
  ::alarm(0);
  EXPECT_EQ(event.kind, KeyInput::Event::Kind::kKey);
  EXPECT_EQ(event.key, Character('z'));
}

TEST_F(KeyInputTest, QueryWithoutAnswerTimesOutAndKeepsTheKeys) {
  KeyInput input(pipe_[0], signals_, false);
  Write("x");
  StartUpAnswers answers;
  EXPECT_FALSE(ReadStartUpAnswers(input, answers, 30ms));
  EXPECT_EQ(input.Wait(std::nullopt).key, Character('x'));
}

TEST_F(KeyInputTest, EndOfInputDecodesWhatIsLeftThenEnds) {
  KeyInput input(pipe_[0], signals_, true);
  Write("\x1b[C\x1b");
  CloseInput();
  EXPECT_EQ(input.Wait(std::nullopt).key, Special(kScanRight));
  EXPECT_EQ(input.Wait(std::nullopt).key, Character(kEsc));  // at once, no timeout
  EXPECT_EQ(input.Wait(std::nullopt).kind, KeyInput::Event::Kind::kEnded);
  EXPECT_EQ(input.Wait(std::nullopt).kind, KeyInput::Event::Kind::kEnded);
}

// Keys from a terminal device, whose end is a read error once the window is closed.
TEST_F(KeyInputTest, KeysFromATerminalThenItsEnd) {
  test::PseudoTerminal pty;
  KeyInput input(pty.terminal, signals_, false);
  ASSERT_EQ(::write(pty.controller, "\x1b[Ab", 4), 4);
  ::alarm(10);  // a wait that blocks for ever ends the test here, as a failure
  EXPECT_EQ(input.Wait(std::nullopt).key, Special(kScanUp));
  EXPECT_EQ(input.Wait(std::nullopt).key, Character('b'));
  EXPECT_EQ(input.Wait(KeyDecoder::Clock::now() + 20ms).kind, KeyInput::Event::Kind::kTimeout);
  pty.CloseController();
  EXPECT_EQ(input.Wait(std::nullopt).kind, KeyInput::Event::Kind::kEnded);
  ::alarm(0);
}

TEST_F(KeyInputTest, SignalEndsTheWaitAndTimeEndsAPause) {
  KeyInput input(pipe_[0], signals_, false);
  ::raise(SIGWINCH);
  const KeyInput::Event event = input.Wait(std::nullopt);
  EXPECT_EQ(event.kind, KeyInput::Event::Kind::kSignals);
  EXPECT_EQ(event.signals, unsigned{SignalWatch::kResize});
  Write("k");  // a pause leaves the keys alone
  EXPECT_EQ(input.Wait(KeyDecoder::Clock::now() + 20ms, false).kind,
            KeyInput::Event::Kind::kTimeout);
  EXPECT_EQ(input.Wait(std::nullopt).key, Character('k'));
}

}  // namespace
}  // namespace v5
