#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/windows/ConsoleColours.h"

namespace v5 {
namespace {

// The console's table as Windows sets it by default: olive where the CGA has brown.
const ConsoleColourTable kWindowsTable = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

TEST(ConsoleColoursTest, TheTableIsTheCgasInTheConsolesOrderAndByteOrder) {
  // Black, blue, green, cyan, red, magenta, brown, light grey, dark grey, light blue, light
  // green, light cyan, light red, light magenta, yellow, white; each 0x00BBGGRR.
  const ConsoleColourTable expected = {0x000000, 0xAA0000, 0x00AA00, 0xAAAA00, 0x0000AA, 0xAA00AA,
                                       0x0055AA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                       0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
  EXPECT_EQ(CgaColourTable(), expected);
  EXPECT_EQ(CgaColourTable()[6], RGB(0xAA, 0x55, 0x00));
}

// A console as the calls find it.
struct FakeConsole {
  bool ownWindow = true;
  bool grantsVirtualTerminal = true;
  bool honoursVirtualTerminal = true;
  bool acceptsTable = true;
  bool drawsTableGiven = true;  // reads back the table it was given
  ConsoleColourTable table = kWindowsTable;
  std::vector<ConsoleColourTable> written;
};

class FakeColourCalls : public ConsoleColourCalls {
 public:
  explicit FakeColourCalls(FakeConsole& console) : console_(console) {}
  bool DrawsOwnWindow() override { return console_.ownWindow; }
  std::optional<ConsoleColourTable> ReadTable() override { return console_.table; }
  bool WriteTable(const ConsoleColourTable& table) override {
    if (!console_.acceptsTable) return false;
    console_.written.push_back(table);
    if (console_.drawsTableGiven) console_.table = table;
    return true;
  }
  bool AskForVirtualTerminal() override { return console_.grantsVirtualTerminal; }
  bool HonoursVirtualTerminal() override { return console_.honoursVirtualTerminal; }

 private:
  FakeConsole& console_;
};

struct ColourCase {
  const char* name;
  FakeConsole console;
  ColourWay way;
  bool tableWritten;  // the CGA's table was handed to the console
};

class ConsoleColourChoiceTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ConsoleColourChoiceTest, ChoosesTheWayThatShowsTheCgasColoursAndGivesTheTableBack) {
  FakeConsole console = GetParam().console;
  {
    ConsoleColours colours(std::make_unique<FakeColourCalls>(console));
    EXPECT_EQ(colours.way(), GetParam().way);
    ASSERT_EQ(!console.written.empty(), GetParam().tableWritten);
    if (GetParam().tableWritten) {
      EXPECT_EQ(console.written.front(), CgaColourTable());
    }
    if (GetParam().way == ColourWay::kColourTable) {
      EXPECT_EQ(console.table, CgaColourTable());
    }
  }
  // Whatever was written, the console has its own table again, and it was given back once.
  EXPECT_EQ(console.table, kWindowsTable);
  if (GetParam().tableWritten) {
    ASSERT_EQ(console.written.size(), 2u);
    EXPECT_EQ(console.written.back(), kWindowsTable);
  }
}

FakeConsole Console(bool ownWindow, bool grants, bool honours, bool accepts, bool draws) {
  FakeConsole console;
  console.ownWindow = ownWindow;
  console.grantsVirtualTerminal = grants;
  console.honoursVirtualTerminal = honours;
  console.acceptsTable = accepts;
  console.drawsTableGiven = draws;
  return console;
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, ConsoleColourChoiceTest,
    ::testing::Values(
        // A console window of Windows 10 and later: both would do; its cells keep their table.
        ColourCase{"ConsoleWindow", Console(true, true, true, true, true), ColourWay::kColourTable,
                   true},
        // Windows before 10: no sequences.
        ColourCase{"OlderConsoleWindow", Console(true, false, false, true, true),
                   ColourWay::kColourTable, true},
        // Windows Terminal: its pseudo console's table means nothing to the terminal.
        ColourCase{"PseudoConsole", Console(false, true, true, true, true), ColourWay::kTrueColour,
                   false},
        // Wine's console window and its terminal: the flag granted, the sequence printed as it
        // is; the table refused on the program's own buffer...
        ColourCase{"WineOwnBuffer", Console(false, true, false, false, false), ColourWay::kAsItIs,
                   false},
        // ... and accepted but not drawn on its standard output.
        ColourCase{"WineStandardOutput", Console(false, true, false, true, false),
                   ColourWay::kAsItIs, true},
        // A window that refuses the table but takes sequences.
        ColourCase{"WindowRefusingTheTable", Console(true, true, true, false, false),
                   ColourWay::kTrueColour, false},
        // A pseudo console without sequences: its table, for want of better.
        ColourCase{"PseudoConsoleWithoutSequences", Console(false, false, false, true, true),
                   ColourWay::kColourTable, true}),
    [](const ::testing::TestParamInfo<ColourCase>& param) {
      return std::string(param.param.name);
    });

TEST(ConsoleColoursTest, ATableThatIsTheCgasAlreadyIsLeftAlone) {
  FakeConsole console = Console(true, false, false, true, true);
  console.table = CgaColourTable();
  {
    ConsoleColours colours(std::make_unique<FakeColourCalls>(console));
    EXPECT_EQ(colours.way(), ColourWay::kColourTable);
    colours.GiveBack();
  }
  EXPECT_TRUE(console.written.empty());
}

}  // namespace
}  // namespace v5
