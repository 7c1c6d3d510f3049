/*
 * Drives a Presenter over a fake display and a scripted key source, and checks the order in which
 * it draws, sends and waits. Both fakes write to one shared log, so what the display did and when
 * the keys were waited for can be compared as a single sequence. A test queues its key events
 * first; WaitKey or Pause then runs through them, as Present and ShowPicture log nothing
 * themselves. The log is cleared between the steps of a test where only the later entries matter.
 */
#include <gtest/gtest.h>

#include "console/Console.h"
#include "present/FakeDevices.h"
#include "present/Presenter.h"

namespace v5 {
namespace {

using std::chrono::milliseconds;
using Kind = KeySource::Event::Kind;

// The 'A' lands at column 1, row 1, where the tests read it back. The attribute tells screens
// apart and, with its top bit set, makes the text blink: 0x8E is 0x0E blinking.
Screen WithText(uint8_t attribute) {
  Screen screen;
  screen.SetTextColour(attribute);
  screen.Put('A');
  return screen;
}

Picture Small() {
  return Picture{2, 1, {0x00AA00, 0xAA0000}};
}

// The order of the members matters: display and keys hold on to log, and keys takes display too,
// so each must be built after what it uses.
struct Rig {
  DeviceLog log;
  FakeDisplay display{log};
  FakeKeys keys{log, display};

  // The size is set here, before a test builds its Presenter on the display. The default size is
  // large enough for the screen, so the notice appears only where a test asks for a smaller one.
  explicit Rig(CellSize size = {}) { display.StartAt(size); }
};

TEST(PresenterTest, TheFrameGoesOutBeforeEveryWaitAndNotBetweenKeysTypedAhead) {
  Rig rig;
  Presenter presenter(rig.display, rig.keys);
  presenter.Present(WithText(0x0E));
  rig.keys.Key(Character('a'), false);
  rig.keys.Key(Character('b'));
  EXPECT_EQ(presenter.WaitKey(), Character('a'));
  EXPECT_EQ(presenter.WaitKey(), Character('b'));
  // The first wait has no frame before it, because 'a' was scripted with false, as a key with
  // another typed behind it. Only the wait for 'b' has to show the screen first.
  EXPECT_EQ(rig.log, (DeviceLog{"wait", "screen", "send", "wait"}));
  EXPECT_EQ(rig.display.drawn.At(1, 1).ch, 'A');

  rig.log.clear();
  presenter.Beep();
  presenter.ShowNow();
  presenter.Pause(500);
  // ShowNow draws the text screen although it already stands, and the pause right after it sends
  // nothing again.
  EXPECT_EQ(rig.log, (DeviceLog{"beep", "screen", "send", "wait"}));
  EXPECT_EQ(rig.keys.timeouts.back(), milliseconds(500));
}

TEST(PresenterTest, ThroughTheConsoleTheScreenIsSentBeforeAPauseAndAKeyRead) {
  Rig rig;
  Presenter presenter(rig.display, rig.keys);
  Console console(presenter);
  console.Initialise();
  console.WriteText("hello");
  // Console output only changes the screen in memory; the pause below is what brings it to the
  // display.
  EXPECT_TRUE(rig.log.empty());
  console.Pause(100);
  EXPECT_EQ(rig.log, (DeviceLog{"screen", "send", "wait"}));
  EXPECT_EQ(rig.display.drawn.Text(1, 1, 5), "hello");
  rig.keys.Key(Character('x'));
  EXPECT_EQ(console.ReadKey(), 'x');
  EXPECT_EQ(rig.log.back(), "wait");
  EXPECT_EQ(rig.log[rig.log.size() - 3], "screen");
}

// The notice's keys end the program from there; every other key typed while it stands is
// not acted on, and the keys reach the program again once the display has grown.
TEST(PresenterTest, OnlyTheNoticesKeysEndTheProgramWhileItStands) {
  const struct {
    KeyPress key;
    bool quits;
  } cases[] = {{Character('q'), true},    {Character('Q'), true},  {Character(kEsc), true},
               {Character(kCtrlC), true}, {Character('x'), false}, {Character(kReturn), false},
               {Special(kScanF1), false}, {Character(0), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.key.code) << '/' << int(c.key.scan));
    // One column short of the 80 that the screen needs, so the notice stands from the start.
    Rig rig({79, 25});
    Presenter presenter(rig.display, rig.keys);
    presenter.Present(WithText(0x07));
    rig.keys.Key(c.key);
    // Reached only after a key that does not quit: the display grows, the notice goes, and 'z' is
    // the first key the program gets.
    rig.keys.Resize({80, 25});
    rig.keys.Key(Character('z'));
    const std::optional<KeyPress> got = presenter.WaitKey();
    EXPECT_EQ(presenter.endedFromNotice(), c.quits);
    if (c.quits) {
      EXPECT_EQ(got, std::nullopt);
      EXPECT_TRUE(presenter.BreakRequested());
      EXPECT_EQ(rig.keys.script.size(), 2u);  // it waited for nothing more
      // The end is lasting: 'z' is still in the script, yet no key comes any more.
      EXPECT_EQ(presenter.WaitKey(), std::nullopt);
    } else {
      EXPECT_EQ(got, Character('z'));
      EXPECT_FALSE(presenter.BreakRequested());
    }
    EXPECT_EQ(rig.log[0], "notice");
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "notice"), 1);
  }
}

TEST(PresenterTest, TheNoticeIsDrawnOnceForEachSizeTooSmall) {
  Rig rig;
  Presenter presenter(rig.display, rig.keys);
  presenter.Present(WithText(0x07));
  rig.keys.Resize({60, 20});
  rig.keys.Resize({60, 20});  // the same size again
  rig.keys.Resize({80, 23});
  // 24 rows are enough for the screen to come back, while 23 still give the notice. The repeated
  // 60 by 20 above gives sends but no second "notice".
  rig.keys.Resize({80, 24});
  rig.keys.Key(Character('k'));
  EXPECT_EQ(presenter.WaitKey(), Character('k'));
  // A change is drawn at once, and what stands is sent again before the next wait.
  EXPECT_EQ(rig.log, (DeviceLog{"screen", "send", "wait", "notice", "send", "send", "wait", "send",
                                "send", "wait", "notice", "send", "send", "wait", "screen", "send",
                                "screen", "send", "wait"}));
}

TEST(PresenterTest, ThePictureStandsUntilTheNextPresentAndIsDrawnAgainWhenLost) {
  Rig rig;
  Presenter presenter(rig.display, rig.keys);
  presenter.Present(WithText(0x07));
  presenter.ShowPicture(Small());
  rig.keys.Key(Character(' '));
  rig.keys.Key(Character(' '));
  ASSERT_TRUE(presenter.WaitKey());
  ASSERT_TRUE(presenter.WaitKey());
  // The second wait only sends: unlike a text screen, a picture that still stands is not drawn
  // anew for each wait.
  EXPECT_EQ(rig.log, (DeviceLog{"picture 2", "send", "wait", "send", "wait"}));

  rig.log.clear();
  rig.keys.Resize({100, 30});  // lost: drawn again at the new size
  rig.keys.Resize({60, 20});   // the notice in its place
  rig.keys.Resize({80, 25});   // grown again
  rig.keys.Key(Character(' '));
  ASSERT_TRUE(presenter.WaitKey());
  EXPECT_EQ(rig.log, (DeviceLog{"send", "wait", "picture 2", "send", "send", "wait", "notice",
                                "send", "send", "wait", "picture 2", "send", "send", "wait"}));

  rig.log.clear();
  presenter.Present(WithText(0x07));
  presenter.ShowNow();
  EXPECT_EQ(rig.log, (DeviceLog{"remove drawn picture", "screen", "send"}));

  // Replaced before anyone could see it, it is never drawn.
  rig.log.clear();
  presenter.ShowPicture(Small());
  presenter.Present(WithText(0x07));
  presenter.ShowNow();
  // The display is told to remove even a picture it never drew, and the removal comes before the
  // new screen.
  EXPECT_EQ(rig.log, (DeviceLog{"remove undrawn picture", "screen", "send"}));
}

TEST(PresenterTest, FinishingHappensOnceWithWhatStandsLast) {
  {
    Rig rig;
    Presenter presenter(rig.display, rig.keys);
    presenter.Present(WithText(0x07));
    presenter.Finish(WithText(0x0E));
    presenter.Finish(WithText(0x07));
    // The keys are given back before the display finishes. The second Finish adds no entry and
    // leaves the first one's attribute, 0x0E, in place.
    EXPECT_EQ(rig.log, (DeviceLog{"keys given back", "finish on screen"}));
    EXPECT_EQ(rig.display.drawn.At(1, 1).attr, 0x0E);
  }
  for (const bool drawnFirst : {false, true}) {
    Rig rig;
    Presenter presenter(rig.display, rig.keys);
    presenter.ShowPicture(Small());
    if (drawnFirst) presenter.ShowNow();
    // Drops what ShowNow logged, so that both rounds compare the finish alone.
    rig.log.clear();
    // The picture still stands, so the display finishes on it and not on the screen passed here.
    presenter.Finish(WithText(0x07));
    presenter.Finish(WithText(0x07));
    EXPECT_EQ(rig.log, (DeviceLog{"keys given back", drawnFirst ? "finish on drawn picture 2"
                                                                : "finish on undrawn picture 2"}));
  }
}

TEST(PresenterTest, AStopHandsTheDisplayBackAndAllIsDrawnAgainAfter) {
  Rig rig;
  Presenter presenter(rig.display, rig.keys);
  presenter.Present(WithText(0x07));
  rig.keys.Resume();
  rig.keys.Key(Character('k'));
  EXPECT_EQ(presenter.WaitKey(), Character('k'));
  EXPECT_EQ(rig.log, (DeviceLog{"screen", "send", "wait", "resume", "screen", "send", "screen",
                                "send", "wait"}));
  // The size may have changed during the stop, so it is looked at once on resuming.
  EXPECT_EQ(rig.display.sizeChecks, 1);
}

TEST(PresenterTest, TheEndOfTheKeysAndABreakEndTheWaitForAKey) {
  {
    Rig rig;
    Presenter presenter(rig.display, rig.keys);
    // With an empty script the keys have ended, which counts as a break.
    EXPECT_EQ(presenter.WaitKey(), std::nullopt);
    EXPECT_TRUE(presenter.BreakRequested());
  }
  {
    Rig rig;
    Presenter presenter(rig.display, rig.keys);
    rig.keys.breakRequested = true;
    rig.keys.Key(Character('k'));
    EXPECT_EQ(presenter.WaitKey(), std::nullopt);
    // A break already requested is noticed before anything is drawn or waited for, so 'k' is never
    // read.
    EXPECT_TRUE(rig.log.empty());
    EXPECT_FALSE(presenter.endedFromNotice());
  }
}

// A display that cannot blink has the text blink drawn phase by phase, in the waits for a key
// and in the pauses alike; one that blinks itself, or a screen without blinking text, needs no
// clock at all.
TEST(PresenterTest, BlinkingTextIsDrawnInItsPhasesWhereTheDisplayCannotBlink) {
  const auto phase = Presenter::kBlinkPhase;
  {
    Rig rig;
    rig.display.blinks_ = false;
    Presenter presenter(rig.display, rig.keys);
    presenter.Present(WithText(0x8E));
    // Each timeout lets one phase pass: shown, hidden, then shown again when 'k' arrives.
    rig.keys.Timeout();
    rig.keys.Timeout();
    rig.keys.Key(Character('k'));
    EXPECT_EQ(presenter.WaitKey(), Character('k'));
    EXPECT_EQ(rig.log, (DeviceLog{"screen", "send", "wait", "screen, blink hidden", "send", "wait",
                                  "screen", "send", "wait"}));
    EXPECT_EQ(rig.keys.timeouts,
              (std::vector<std::optional<KeySource::Clock::duration>>{phase, phase, phase}));

    rig.log.clear();
    rig.keys.timeouts.clear();
    presenter.Pause(600);  // from 2 phases in: 2 more, and what is left
    EXPECT_EQ(rig.log, (DeviceLog{"screen", "send", "wait", "screen, blink hidden", "send", "wait",
                                  "screen", "send", "wait"}));
    // The waits add up to the whole pause. Were a phase 250 ms, they would be 250, 250 and 100.
    EXPECT_EQ(rig.keys.timeouts, (std::vector<std::optional<KeySource::Clock::duration>>{
                                     phase, phase, milliseconds(600) - 2 * phase}));
  }
  for (const auto& [blinks, attribute] : {std::pair{true, 0x8E}, std::pair{false, 0x0E}}) {
    Rig rig;
    rig.display.blinks_ = blinks;
    Presenter presenter(rig.display, rig.keys);
    presenter.Present(WithText(static_cast<uint8_t>(attribute)));
    rig.keys.Key(Character('k'));
    EXPECT_EQ(presenter.WaitKey(), Character('k'));
    // No timeout means a wait without limit, ended only by an event.
    EXPECT_EQ(rig.keys.timeouts.back(), std::nullopt);
    presenter.Pause(600);
    EXPECT_EQ(rig.keys.timeouts.back(), milliseconds(600));
    // Where the presenter blinks, each wait of a pause has what stands sent again first.
    EXPECT_EQ(rig.log, (blinks ? DeviceLog{"screen", "send", "wait", "wait"}
                               : DeviceLog{"screen", "send", "wait", "screen", "send", "wait"}));
  }
}

TEST(PresenterTest, ADisplayThatTellsNoResizeIsLookedAtWhileTooSmall) {
  Rig rig({60, 20});
  rig.display.tellsResize_ = false;
  Presenter presenter(rig.display, rig.keys);
  presenter.Present(WithText(0x07));
  presenter.Pause(600);
  const auto check = Presenter::kSizeCheckWhileTooSmall;
  // The pause is cut into waits no longer than the check interval, with one look at the size for
  // each of the three.
  EXPECT_EQ(rig.keys.timeouts, (std::vector<std::optional<KeySource::Clock::duration>>{
                                   check, check, milliseconds(600) - 2 * check}));
  EXPECT_EQ(rig.display.sizeChecks, 3);

  rig.log.clear();
  rig.keys.timeouts.clear();
  // With false the display grows without an event to tell of it. The first wait therefore runs out
  // after the check interval, the look at the size finds room, and the next wait has no limit.
  rig.keys.Resize({80, 25}, false);
  rig.keys.Key(Character('k'));
  EXPECT_EQ(presenter.WaitKey(), Character('k'));
  EXPECT_EQ(rig.log, (DeviceLog{"notice", "send", "wait", "screen", "send", "wait"}));
  EXPECT_EQ(rig.keys.timeouts,
            (std::vector<std::optional<KeySource::Clock::duration>>{check, std::nullopt}));
}

}  // namespace
}  // namespace v5
