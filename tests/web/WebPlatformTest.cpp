/*
 * Tests the platform layer between a console program and a web page, using a fake page that
 * records what it is sent. Keys are decoded from pieces of terminal input, while text and pictures
 * are held back until the program waits for a key or pauses. The tests therefore look at what the
 * page had received at each wait, and not only at the end.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "WebPlatform.h"
#include "console/Console.h"

namespace v5 {
namespace {

// A page whose terminal only collects the bytes, and whose input is a prepared list of pieces.
class FakePage : public PageHost {
 public:
  void WriteToTerminal(std::string_view bytes) override { written.append(bytes); }
  void ShowPicture(const Picture& picture) override { shown.push_back(picture); }
  void HidePicture() override { ++hides; }
  std::string WaitInput() override {
    ++waits;
    // Taken before the input is examined, so each entry shows what had been sent by the time of
    // that wait, even one that then throws.
    writtenAtWait.push_back(written);
    // Throwing ends a test that waits once too often, where a real page would go on waiting.
    if (input.empty()) throw std::runtime_error("no more input");
    std::string piece = input.front();
    input.pop_front();
    return piece;
  }
  void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
  // Only counts the call and leaves the prepared input in place, so later pieces still arrive.
  void DiscardInput() override { ++discards; }

  std::deque<std::string> input;
  std::string written;
  std::vector<std::string> writtenAtWait;
  std::vector<Picture> shown;
  std::vector<int> sleeps;
  int hides = 0;
  int waits = 0;
  int discards = 0;
};

TEST(WebPlatformTest, EachPieceOfInputGivesItsKeysAtOnce) {
  FakePage page;
  page.input = {"\x1b", "\x1b[B", "a\x1bOP", "\x1b[200~x\ry\x1b[201~"};
  WebPlatform platform(page);
  std::vector<KeyPress> keys;
  // The four pieces give 1, 1, 2 and 3 keys: the lone escape byte is Esc, and the paste markers
  // around x, return and y give no key.
  for (int i = 0; i < 7; ++i) keys.push_back(*platform.WaitKey());
  EXPECT_EQ(keys, (std::vector<KeyPress>{Character(kEsc), Special(kScanDown), Character('a'),
                                         Special(kScanF1), Character('x'), Character(kReturn),
                                         Character('y')}));
  // One wait for each piece: the lone escape byte must become a key without waiting for more input
  // to follow it.
  EXPECT_EQ(page.waits, 4);
}

TEST(WebPlatformTest, WhatChangedGoesOutOnlyWhenTheProgramWaits) {
  FakePage page;
  page.input = {"x", "y"};
  WebPlatform platform(page);
  Console console(platform);
  console.Initialise();
  console.WriteAt(Cga::Yellow, Cga::Blue, 10, 5, "first");
  console.WriteAt(Cga::Yellow, Cga::Blue, 10, 6, "second");
  EXPECT_EQ(page.written, "");
  console.ReadKey();
  ASSERT_EQ(page.writtenAtWait.size(), 1u);
  EXPECT_NE(page.writtenAtWait[0].find("first"), std::string::npos);
  EXPECT_NE(page.writtenAtWait[0].find("second"), std::string::npos);
  console.WriteAt(Cga::Yellow, Cga::Blue, 10, 7, "third");
  console.Pause(500);
  EXPECT_EQ(page.sleeps, std::vector<int>{500});
  // No key has been read since this text was written, so the pause itself must have sent it.
  EXPECT_NE(page.written.find("third"), std::string::npos);
  // Nothing changed since: the next wait sends nothing.
  const size_t before = page.written.size();
  console.ReadKey();
  // The terminal record only grows, so an equal length proves that nothing was added.
  EXPECT_EQ(page.writtenAtWait.back().size(), before);
}

TEST(WebPlatformTest, ThePictureStandsUntilTheTextScreenComesBack) {
  FakePage page;
  page.input = {" ", " "};
  WebPlatform platform(page);
  Console console(platform);
  console.Initialise();
  console.ShowPicture(Picture{2, 1, {0x00AA00, 0xAA0000}});
  console.ReadKey();
  ASSERT_EQ(page.shown.size(), 1u);
  EXPECT_EQ(page.shown[0].pixels, (std::vector<uint32_t>{0x00AA00, 0xAA0000}));
  EXPECT_EQ(page.hides, 0);
  console.SwitchToTextMode();
  console.ReadKey();
  // Still one after two waits: a picture is sent once and not again at the next wait.
  EXPECT_EQ(page.shown.size(), 1u);
  EXPECT_EQ(page.hides, 1);
}

TEST(WebPlatformTest, DiscardingTypeAheadForgetsTheKeysOfAPieceNotYetRead) {
  FakePage page;
  page.input = {"ab", "c"};
  WebPlatform platform(page);
  EXPECT_EQ(platform.WaitKey(), Character('a'));
  // The b is already inside the platform, out of the page's reach, so both the platform's queue
  // and the page's input have to be discarded.
  platform.DiscardTypeAhead();
  EXPECT_EQ(page.discards, 1);
  EXPECT_EQ(platform.WaitKey(), Character('c'));
}

}  // namespace
}  // namespace v5
