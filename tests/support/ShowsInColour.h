#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/Screen.h"

namespace v5::test {

// Succeeds when the screen shows the text from that column of that row on, every character in
// the given attribute.
inline ::testing::AssertionResult ShowsInColour(const Screen& screen, int column, int row,
                                                std::string_view text, uint8_t attr) {
  const int last = column + static_cast<int>(text.size()) - 1;
  const std::string shown = screen.Text(row, column, last);
  if (shown != text) {
    return ::testing::AssertionFailure() << "row " << row << " from column " << column
                                         << " shows \"" << shown << "\", not \"" << text << "\"";
  }
  for (int c = column; c <= last; ++c) {
    if (screen.At(c, row).attr != attr) {
      return ::testing::AssertionFailure()
             << "column " << c << " of row " << row << " has attribute 0x" << std::hex
             << int{screen.At(c, row).attr} << ", not 0x" << int{attr};
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace v5::test
