/*
 * Checks which scan code a function key gives when several of Shift, Ctrl and Alt are held at
 * once.
 */
#include <gtest/gtest.h>

#include "console/SpecialKeys.h"

namespace v5 {
namespace {

TEST(SpecialKeysTest, CtrlCountsBeforeAltAndAltBeforeShift) {
  struct Case {
    bool shift, ctrl, alt;
    uint8_t expected;
  };
  // All eight combinations are listed; with Ctrl and Alt both down, Ctrl decides, whatever Shift
  // does.
  const Case cases[] = {
      {false, false, false, kScanF11},    {true, false, false, kScanShiftF11},
      {false, true, false, kScanCtrlF11}, {false, false, true, kScanAltF11},
      {true, true, false, kScanCtrlF11},  {true, false, true, kScanAltF11},
      {false, true, true, kScanCtrlF11},  {true, true, true, kScanCtrlF11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanCodeOf(kF11, c.shift, c.ctrl, c.alt), c.expected)
        << "shift " << c.shift << " ctrl " << c.ctrl << " alt " << c.alt;
  }
}

}  // namespace
}  // namespace v5
