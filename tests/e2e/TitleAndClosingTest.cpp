// The title picture and the closing screen on a real terminal, end to end.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PtySession.h"
#include "support/GameDirectory.h"
#include "support/TitlePictureFile.h"

namespace v5::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kEditor = V5EDITOR_PATH;

// The colour a cell of block symbols shows in its upper left quarter, as 0xRRGGBB.
uint32_t ShownColour(const PtySession& session, int row, int column) {
  const PtySession::CellLook look = session.Look(row, column);
  const std::string text = session.Text(row, column, 1);
  const bool front = text == "\u2588" || text == "\u2580" || text == "\u258C" || text == "\u2598" ||
                     text == "\u259B" || text == "\u259C" || text == "\u2599" || text == "\u259A";
  return front != look.reverse ? look.fgRgb : look.bgRgb;
}

class TitleAndClosingTest : public ::testing::Test {
 protected:
  void SetUp() override { directory_.WriteFile("saved.gam", test::PatternedSave(5)); }
  test::GameDirectory directory_;
};

TEST_F(TitleAndClosingTest, PictureThenMenuThenClosingScreen) {
  directory_.WriteFile("v5editor.dat", test::BandedTitlePicture());
  PtySession session(kEditor, 80, 25, {{"COLORTERM", "truecolor"}});
  ASSERT_TRUE(session.WaitUntil([&] { return ShownColour(session, 3, 40) == 0x00AA00; }))
      << session.Row(3);
  session.WaitForQuiet();
  // Scaled to the whole height in the 4:3 shape: columns 7 to 73, black beside it.
  for (int column : {8, 40, 72}) {
    EXPECT_EQ(ShownColour(session, 1, column), 0x00AA00u) << column;
    EXPECT_EQ(ShownColour(session, 10, column), 0xAA0000u) << column;
    EXPECT_EQ(ShownColour(session, 16, column), 0xAA5500u) << column;
    EXPECT_EQ(ShownColour(session, 25, column), 0x000000u) << column;
  }
  EXPECT_EQ(ShownColour(session, 10, 3), 0x000000u);
  EXPECT_EQ(ShownColour(session, 10, 78), 0x000000u);
  EXPECT_FALSE(session.ScreenContains("Main  Menu"));

  // A larger terminal gets the picture again at its new size: columns 11 to 90 of 100.
  session.Resize(100, 30);
  ASSERT_TRUE(session.WaitUntil([&] { return ShownColour(session, 1, 12) == 0x00AA00; }));
  session.WaitForQuiet();
  EXPECT_EQ(ShownColour(session, 1, 89), 0x00AA00u);
  EXPECT_EQ(ShownColour(session, 1, 8), 0x000000u);
  EXPECT_EQ(ShownColour(session, 28, 50), 0x000000u);
  EXPECT_EQ(ShownColour(session, 19, 50), 0xAA5500u);
  session.Resize(80, 25);
  session.WaitForQuiet();

  session.Send("x");
  ASSERT_TRUE(session.WaitForText(10, 35, "Main  Menu"));
  session.WaitForQuiet(100ms);
  EXPECT_EQ(session.Look(10, 1).bgRgb, 0x000000u);  // nothing of the picture is left
  EXPECT_EQ(session.Text(3, 1, 80), std::string(80, ' '));

  session.Send("8");
  ASSERT_TRUE(session.WaitForText(3, 24, "I hope you enjoyed this program!"));
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.Text(13, 1, 61),
            "Donations Really Appreciated of Any Kind of Fund.  Thank You.");
  EXPECT_EQ(session.Look(12, 21).fgRgb, 0xFFFFFFu);
}

size_t CountOf(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(TitleAndClosingTest, TerminalIsAskedOnceAtTheStartWhetherItAnswersOrNot) {
  directory_.WriteFile("v5editor.dat", test::BandedTitlePicture());
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "a terminal that answers" : "a terminal that never answers");
    PtySession session(kEditor, 80, 25, {{"COLORTERM", "truecolor"}});
    if (!answers) session.IgnoreQueries();
    ASSERT_TRUE(session.WaitUntil([&] { return ShownColour(session, 3, 40) == 0x00AA00; }));
    // Redrawn at a new size, the picture needs no second question.
    session.Resize(100, 30);
    ASSERT_TRUE(session.WaitUntil([&] { return ShownColour(session, 1, 12) == 0x00AA00; }));
    session.Resize(80, 25);
    session.Send("x");
    ASSERT_TRUE(session.WaitForText(10, 35, "Main  Menu"));
    EXPECT_EQ(CountOf(session.output(), "\x1b[c"), 1u);
    // Quit, and so give up saved.gam, which a second editor could not load meanwhile.
    session.Send("8");
    EXPECT_EQ(session.WaitForExit(), 0);

    // A key typed at once, before the question is answered or given up, is kept: it takes the
    // picture away.
    PtySession typedAhead(kEditor, 80, 25);
    if (!answers) typedAhead.IgnoreQueries();
    typedAhead.Send("x");
    ASSERT_TRUE(typedAhead.WaitForText(10, 35, "Main  Menu"));
    EXPECT_EQ(CountOf(typedAhead.output(), "\x1b[c"), 1u);
  }
}

// The row that shows `text` from its first column; 0 where none does.
int RowStartingWith(const PtySession& session, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (session.Row(row).starts_with(text)) return row;
  }
  return 0;
}

// The folder as the words below a report name it.
std::string Folder(const test::GameDirectory& directory) {
  return std::filesystem::canonical(directory.path()).string();
}

TEST_F(TitleAndClosingTest, ShortPictureStaysInViewWithTheReportBelow) {
  std::vector<uint8_t> bytes = test::BandedTitlePicture();
  bytes.resize(8000);  // the even rows only: every other row of the picture
  directory_.WriteFile("v5editor.dat", bytes);
  PtySession session(kEditor, 80, 25, {{"COLORTERM", "truecolor"}});
  EXPECT_EQ(session.WaitForExit(), 100);
  // The report on the row below the picture, and below it the words about the file, which the
  // terminal scrolled up into view with the shell's prompt on its last row.
  const int reportRow = RowStartingWith(session, "Runtime error 100 at 0003:0002.");
  ASSERT_GT(reportRow, 2);
  EXPECT_EQ(session.Row(reportRow).substr(0, 31), "Runtime error 100 at 0003:0002.");
  EXPECT_TRUE(session.Row(reportRow + 1).starts_with(Folder(directory_) + "/v5editor.dat holds"))
      << session.Row(reportRow + 1);
  EXPECT_EQ(session.Cursor(), std::make_pair(1, 25));
  EXPECT_FALSE(session.ScreenContains("Vornak V Character Editor."));  // saved.gam untouched
  // The picture, above the report.
  bool green = false;
  for (int row = 1; row < reportRow; ++row) {
    for (int column = 1; column <= 80; ++column) {
      green |= ShownColour(session, row, column) == 0x00AA00;
    }
  }
  EXPECT_TRUE(green);
}

// The words name the missing file with its folder, and where the installed copy is.
TEST_F(TitleAndClosingTest, MissingPictureEndsWithTwo) {
  PtySession session(kEditor, 80, 25);
  EXPECT_EQ(session.WaitForExit(), 2);
  EXPECT_TRUE(session.ScreenContains("Runtime error 002 at 0003:0001."));
  EXPECT_FALSE(session.ScreenContains("Vornak V Character Editor."));
  const int reportRow = RowStartingWith(session, "Runtime error 002 at 0003:0001.");
  ASSERT_GT(reportRow, 0);
  std::string words;
  for (int row = reportRow + 1; row < 25; ++row) {
    const std::string text = session.Row(row);
    words += text.substr(0, text.find_last_not_of(' ') + 1) + ' ';
  }
  EXPECT_TRUE(words.starts_with(Folder(directory_) + "/v5editor.dat is not there: copy one there "
                                                     "from " V5_DATA_DIR "/v5editor.dat. "))
      << words;
}

}  // namespace
}  // namespace v5::e2e
