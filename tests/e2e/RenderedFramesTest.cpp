// The renderer's frames fed to a terminal emulator (libvterm): each frame, whichever way it
// was drawn (the changed cells, or one clear and the cells it leaves wrong), leaves the
// terminal showing what one whole frame of the screen shows on a fresh terminal, in every
// colour mode.

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"
#include "console/vt/ScreenRenderer.h"

namespace v5 {
namespace {

class Emulator {
 public:
  Emulator() : vterm_(vterm_new(Screen::kRows, Screen::kColumns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vterm_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

  // What a cell shows: its character and, for a blank, only what a blank shows.
  std::string Shown(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    const uint32_t ch = cell.chars[0] == 0 ? ' ' : cell.chars[0];
    auto colour = [](const VTermColor& c) {
      if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return std::string("d");
      if (VTERM_COLOR_IS_INDEXED(&c)) return std::to_string(c.indexed.idx);
      return std::to_string(c.rgb.red) + ':' + std::to_string(c.rgb.green) + ':' +
             std::to_string(c.rgb.blue);
    };
    std::string shown = std::to_string(ch) + " bg " + colour(cell.bg) + " u" +
                        std::to_string(cell.attrs.underline) + " r" +
                        std::to_string(cell.attrs.reverse);
    if (ch != ' ' || cell.attrs.reverse) {
      shown += " fg " + colour(cell.fg) + " b" + std::to_string(cell.attrs.bold) + " k" +
               std::to_string(cell.attrs.blink);
    }
    return shown;
  }
  std::pair<int, int> Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return {pos.col + 1, pos.row + 1};
  }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
};

void Write(Screen& screen, int column, int row, uint8_t colour, std::string_view text) {
  screen.MoveCursor(column, row);
  screen.SetTextColour(colour);
  for (char ch : text) screen.Put(static_cast<uint8_t>(ch));
}

// A menu on black with a highlighted bar, a list on blue, the list with one digit changed
// and with a blinking word and a box line.
std::vector<Screen> Screens() {
  Screen menu;
  Write(menu, 27, 4, 4, "Vornak 5  Character Editor");
  menu.SetBackground(7);
  Write(menu, 35, 10, 1, "Main  Menu");
  menu.SetBackground(0);
  for (int row = 12; row <= 20; ++row)
    Write(menu, 21, row, static_cast<uint8_t>(row - 5), "9.  Edit");
  Write(menu, 36, 22, 13, "Command:");

  Screen list;
  list.SetBackground(1);
  list.ClearScreen();
  for (int row = 2; row <= 23; ++row) {
    Write(list, 3, row, static_cast<uint8_t>(8 + row % 8), "Spell of the " + std::to_string(row));
    Write(list, 40, row, 15, std::to_string(row * 7));
  }
  list.SetBackground(7);
  Write(list, 3, 6, 0, "Highlighted bar      ");
  list.SetBackground(1);
  Screen digit = list;
  Write(digit, 40, 9, 14, "64");
  Screen blinking = digit;
  Write(blinking, 60, 12, 12 + 16, "DEAD");
  Write(blinking, 1, 24, 7, "\xc4\xc4\xc4\xc4\xb3\xdb\xb1");
  return {menu, list, digit, blinking, menu, menu};
}

TEST(RenderedFramesTest, EveryFrameLeavesTheTerminalAsAWholeFrameWould) {
  const ColourMode modes[] = {ColourMode::kTrueColour, ColourMode::kAnsi256, ColourMode::kAnsi16,
                              ColourMode::kAnsi8, ColourMode::kMonochrome};
  const std::vector<Screen> screens = Screens();
  for (ColourMode mode : modes) {
    for (bool eraseInColour : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << "mode " << int(mode) << ", erase in colour " << eraseInColour);
      ScreenRenderer renderer(mode, eraseInColour);
      Emulator terminal;
      std::vector<size_t> sizes;
      for (size_t step = 0; step < screens.size(); ++step) {
        const std::string frame = renderer.Render(screens[step]);
        terminal.Feed(frame);
        const std::string whole = ScreenRenderer(mode, eraseInColour).Render(screens[step]);
        Emulator fresh;
        fresh.Feed(whole);
        for (int row = 1; row <= Screen::kRows; ++row) {
          for (int column = 1; column <= Screen::kColumns; ++column) {
            ASSERT_EQ(terminal.Shown(row, column), fresh.Shown(row, column))
                << "step " << step << ", row " << row << ", column " << column;
          }
        }
        EXPECT_EQ(terminal.Cursor(), fresh.Cursor()) << "step " << step;
        // Never more than clearing and painting it all.
        EXPECT_LE(frame.size(), whole.size()) << "step " << step;
        sizes.push_back(frame.size());
        if (step > 0 && step < 4) {
          // A change to the blue screen clears once where the clear paints its blue (without
          // colour it is underlined, which erasing does not paint); a digit or a word changed
          // never does.
          const bool clearPays = step == 1 && eraseInColour && mode != ColourMode::kMonochrome;
          EXPECT_EQ(frame.find("\x1b[2J") != std::string::npos, clearPays) << "step " << step;
        }
      }
      EXPECT_LT(sizes[2], 30u) << "one number changed";
      EXPECT_EQ(sizes[5], 0u) << "an unchanged screen";
    }
  }
}

}  // namespace
}  // namespace v5
