#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/Screen.h"
#include "console/vt/ScreenPlacement.h"
#include "console/vt/TerminalCharacters.h"
#include "console/vt/TerminalColours.h"

namespace v5 {

// Turns the screen model into the bytes that show it on a terminal, where the placement puts
// it. Remembers what the terminal shows, so that each frame sends only the cells that changed,
// then puts the terminal's cursor where the model's cursor stands.
class ScreenRenderer {
 public:
  // `eraseInColour`: the terminal erases characters (ECH) in the background colour in force.
  explicit ScreenRenderer(ColourMode mode, bool eraseInColour = false,
                          const CharacterSet& characters = {})
      : mode_(mode), eraseInColour_(eraseInColour), characters_(characters) {}

  ColourMode mode() const { return mode_; }
  void UseMode(ColourMode mode) {
    mode_ = mode;
    Invalidate();
  }
  const CharacterSet& characterSet() const { return characters_.set(); }
  // Where the frames go from now on; a new place repaints every cell. The whole terminal at
  // first.
  void Place(const ScreenPlacement& placement);
  // The bytes that take the terminal from the last frame to this one. The first frame, and
  // the first after Invalidate, clears the whole terminal and paints every cell.
  // Each frame is the cheaper of the cells that changed, and one clear followed by the cells
  // that the clear does not leave as they should be.
  std::string Render(const Screen& screen);
  // The last frame drew on more than one row, so a terminal could show it half drawn.
  bool lastFrameSpansRows() const { return lastRowDrawn_ > firstRowDrawn_; }
  // The terminal's contents are unknown (it was resized, cleared or drawn over, or handed back
  // and taken again).
  void Invalidate() {
    shown_.reset();
    characters_.Forget();
  }

  // The screen drawn once more where the placement puts it, for the terminal's normal screen
  // after the program ends, each row ending in the default colours. What the shell left on the
  // terminal (of `terminalRows`) is first scrolled up out of its way: the rows from
  // `firstFreeRow` on hold nothing, or all may when it is not known. The cursor then goes
  // where the model's cursor stands; when text stands from there onwards, to the start of the
  // next line instead, where the shell's prompt will not cover it.
  static std::string RenderCopy(const Screen& screen, ColourMode mode,
                                const CharacterSet& characters, const ScreenPlacement& placement,
                                int terminalRows, std::optional<int> firstFreeRow);
  static bool HasTextFromCursor(const Screen& screen);

 private:
  struct ShownCell {
    char32_t glyph;
    uint8_t attr;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
  };
  using ShownScreen = std::array<ShownCell, Screen::kColumns * Screen::kRows>;

  // Clears the terminal for a frame that paints every cell; the cells it leaves as the frame
  // wants them need no painting.
  void ClearFor(std::string& out, const ShownScreen& next);
  std::string Frame(const Screen& screen, const ShownScreen& next, bool clear);
  void DrawChanges(std::string& out, const ShownScreen& next);
  void MoveTo(std::string& out, int column, int row);
  // The shortest bytes that take the cursor there from where it stands.
  std::string CheapestMove(int column, int row) const;
  // The unchanged cells between the cursor and this changed cell when writing them again
  // costs less than moving over them, else 0.
  int RewritableGap(const ShownScreen& next, int column, int row) const;
  // The blanks from this cell on that one erase can paint, or 0 when not worth it.
  int ErasableRun(const ShownScreen& next, int column, int row) const;
  bool ShowsAsIs(const ShownCell& cell) const;
  void SetLook(std::string& out, const ShownCell& cell);
  void Put(std::string& out, const ShownCell& cell);

  ColourMode mode_;
  bool eraseInColour_;
  CharacterEncoder characters_;
  ScreenPlacement placement_;
  std::optional<ShownScreen> shown_;
  // Where the terminal's cursor stands, in screen columns and rows, and its colours; 0 and
  // nullopt when not known.
  int cursorColumn_ = 0, cursorRow_ = 0;
  std::optional<uint8_t> attr_;
  // The rows the last frame drew on.
  int firstRowDrawn_ = 0, lastRowDrawn_ = 0;
};

}  // namespace v5
