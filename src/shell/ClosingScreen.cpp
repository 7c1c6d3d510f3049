/*
 * Paints a fixed table of closing lines, then writes one stretch of the contact line again in each
 * colour in turn, pausing after each. The stretch is overwritten in place, so its row, column and
 * text must match the line in the table.
 */
#include "shell/ClosingScreen.h"

#include <string_view>

namespace v5 {
namespace {

struct ClosingLine {
  int row;
  int column;
  Cga colour;
  Cga background;
  std::string_view text;
};

// The stretch of the contact line that the colour effect runs over.
constexpr int kContactRow = 12;
// Columns count from 1, so the 20 characters of the lead put the contact in column 21.
constexpr int kContactColumn = 21;
constexpr std::string_view kContactLead = "Send your comments: ";
constexpr std::string_view kContact = "the project page named in README.md";
// These checks tie the constants to each other, not to the table, whose contact line repeats both
// texts and must be edited along with them.
static_assert(kContactLead.size() == kContactColumn - 1);
static_assert(kContact.size() == 35);

constexpr ClosingLine kClosingLines[] = {
    {3, 24, Cga::Yellow, Cga::Blue, "I hope you enjoyed this program!"},
    {5, 31, Cga::White, Cga::Brown, "Call these boards:"},
    {7, 1, Cga::LightMagenta, Cga::Black,
     "v5editor: the Vornak V character editor, rebuilt for today's terminals."},
    {8, 1, Cga::LightCyan, Cga::Black,
     "Free software: the source, its tests and its notes travel with every copy."},
    {9, 1, Cga::Yellow, Cga::Black,
     "README.md tells the keys, the files, the error numbers and how to build it."},
    {kContactRow, 1, Cga::White, Cga::Black,
     "Send your comments: the project page named in README.md; every one is read."},
    {13, 1, Cga::White, Cga::Black,
     "Donations Really Appreciated of Any Kind of Fund.  Thank You."},
};

constexpr int kEffectPause = 200;

}  // namespace

void ClosingScreen(Console& console) {
  console.ClearScreen();
  for (const ClosingLine& line : kClosingLines) {
    console.WriteLineAt(line.colour, line.background, line.column, line.row, line.text);
  }
  // Every colour but black, in the order of their numbers.
  for (int colour = static_cast<int>(Cga::Blue); colour <= static_cast<int>(Cga::White); ++colour) {
    console.WriteAt(static_cast<Cga>(colour), Cga::Black, kContactColumn, kContactRow, kContact);
    console.Pause(kEffectPause);
  }
  console.EndLine();
}

}  // namespace v5
