#include "shell/ClosingScreen.h"

#include <string_view>

namespace v5 {
namespace {

struct ClosingLine {
  int row;
  int column;
  uint8_t colour;
  uint8_t background;
  std::string_view text;
};

// The stretch of the contact line that the colour effect runs over.
constexpr int kContactRow = 12;
constexpr int kContactColumn = 21;
constexpr std::string_view kContactLead = "Send your comments: ";
constexpr std::string_view kContact = "the project page named in README.md";
static_assert(kContactLead.size() == kContactColumn - 1);
static_assert(kContact.size() == 35);

constexpr ClosingLine kClosingLines[] = {
    {3, 24, 14, 1, "I hope you enjoyed this program!"},
    {5, 31, 15, 14, "Call these boards:"},  // background 14 shows as 6, brown
    {7, 1, 13, 0, "v5editor: the Vornak V character editor, rebuilt for today's terminals."},
    {8, 1, 11, 0, "Free software: the source, its tests and its notes travel with every copy."},
    {9, 1, 14, 0, "README.md tells the keys, the files, the error numbers and how to build it."},
    {kContactRow, 1, 15, 0,
     "Send your comments: the project page named in README.md; every one is read."},
    {13, 1, 15, 0, "Donations Really Appreciated of Any Kind of Fund.  Thank You."},
};

constexpr int kEffectPause = 200;

}  // namespace

void ClosingScreen(Console& console) {
  console.ClearScreen();
  for (const ClosingLine& line : kClosingLines) {
    console.WriteLineAt(line.colour, line.background, line.column, line.row, line.text);
  }
  for (uint8_t colour = 1; colour <= 15; ++colour) {
    console.WriteAt(colour, 0, kContactColumn, kContactRow, kContact);
    console.Pause(kEffectPause);
  }
  console.EndLine();
}

}  // namespace v5
