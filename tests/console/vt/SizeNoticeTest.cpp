/*
 * Checks the notice shown when a terminal is too small for the screen, in too few rows, too few
 * columns or both. Lines splits the rendered bytes at their cursor moves, so that the test can
 * measure each line against the terminal and then search the whole text.
 */
#include <gtest/gtest.h>

#include <regex>

#include "console/vt/SizeNotice.h"

namespace v5 {
namespace {

// The notice's lines, as placed by their cursor moves.
std::vector<std::string> Lines(const std::string& notice) {
  std::vector<std::string> lines;
  // A row number is required, so the bare home move before the clear starts no line.
  const std::regex line("\x1b\\[(\\d+)H([^\x1b]*)");
  for (auto it = std::sregex_iterator(notice.begin(), notice.end(), line);
       it != std::sregex_iterator(); ++it) {
    lines.push_back((*it)[2]);
  }
  return lines;
}

TEST(SizeNoticeTest, NamesBothSizesAndFitsTheTerminal) {
  struct {
    int columns, rows;
    const char* has;
  } const cases[] = {
      {80, 23, "80 x 23"}, {79, 40, "79 x 40"}, {30, 10, "30 x 10"}, {16, 12, "16 x 12"}};
  for (const auto& c : cases) {
    const std::string notice = RenderSizeNotice(c.columns, c.rows);
    EXPECT_TRUE(notice.starts_with("\x1b[0m\x1b[H\x1b[2J"));
    const std::vector<std::string> lines = Lines(notice);
    ASSERT_LE(static_cast<int>(lines.size()), c.rows) << c.has;
    std::string text;
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), c.columns) << line;
      // Joined with spaces, a phrase wrapped between two words is still found.
      text += line + ' ';
    }
    EXPECT_NE(text.find("80 x 24"), std::string::npos) << text;
    EXPECT_NE(text.find(c.has), std::string::npos) << text;
    EXPECT_NE(text.find("q, Esc or Ctrl-C"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace v5
