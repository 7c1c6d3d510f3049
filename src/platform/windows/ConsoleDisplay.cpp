#include "platform/windows/ConsoleDisplay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/vt/PictureMode.h"
#include "console/vt/ScreenPlacement.h"
#include "console/vt/ScreenRenderer.h"
#include "console/vt/SixelEncoder.h"
#include "console/vt/SizeNotice.h"
#include "console/vt/TerminalAnswers.h"
#include "platform/windows/ConsoleKeySource.h"
#include "platform/windows/PictureCells.h"
#include "platform/windows/Win32ConsoleColourCalls.h"

namespace v5 {
namespace {

constexpr WORD kPlainAttribute = 0x07;  // light grey on black, the console's own default
constexpr auto kDeviceAttributesWait = std::chrono::milliseconds(200);
// The answer to the device attributes query: ESC [ ? ... c.
constexpr std::string_view kDeviceAttributesAnswerStart = "\x1b[?";
constexpr char kDeviceAttributesAnswerEnd = 'c';

// The part of the buffer the window shows, no larger than the window can be: some consoles
// (Wine's in a terminal) take a window size that the terminal does not have.
COORD WindowSize(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(buffer, &info)) return COORD{Screen::kColumns, Screen::kRows};
  COORD size{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
             static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
  const COORD largest = ::GetLargestConsoleWindowSize(buffer);
  if (largest.X > 0 && largest.Y > 0) {
    size.X = std::min(size.X, largest.X);
    size.Y = std::min(size.Y, largest.Y);
  }
  return size;
}

void WriteVt(HANDLE buffer, std::string_view bytes) {
  DWORD written = 0;
  ::WriteConsoleA(buffer, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Sequences with text in UTF-8, whatever the console's code page.
void WriteSequences(HANDLE buffer, std::string_view utf8) {
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (length <= 0) return;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
  DWORD written = 0;
  ::WriteConsoleW(buffer, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

// The picture's cells as sequences in true colour, row by row from the top left.
void WritePictureAsSequences(HANDLE buffer, const PictureCells& cells) {
  std::wstring out;
  std::optional<WORD> attribute;
  for (int row = 0; row < cells.rows; ++row) {
    out += L"\x1b[" + std::to_wstring(row + 1) + L";1H";
    for (int column = 0; column < cells.columns; ++column) {
      const CHAR_INFO& cell = cells.cells[static_cast<size_t>(row * cells.columns + column)];
      if (cell.Attributes != attribute) {
        const std::string sgr =
            SelectGraphics(static_cast<uint8_t>(cell.Attributes & 0x7F), ColourMode::kTrueColour);
        out.append(sgr.begin(), sgr.end());
        attribute = cell.Attributes;
      }
      out += cell.Char.UnicodeChar;
    }
  }
  out += L"\x1b[0m";
  DWORD written = 0;
  ::WriteConsoleW(buffer, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

void WriteCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT area) {
  ::WriteConsoleOutputW(buffer, cells, size, COORD{area.Left, area.Top}, &area);
}

void ShowCursor(HANDLE buffer, bool visible) {
  CONSOLE_CURSOR_INFO cursor{};
  if (!::GetConsoleCursorInfo(buffer, &cursor)) cursor.dwSize = 25;
  cursor.bVisible = visible;
  ::SetConsoleCursorInfo(buffer, &cursor);
}

// The row at which `rows` lines can be printed from the cursor's line on (the next line when
// the cursor stands inside one), the buffer's contents scrolled up where they do not fit.
// They are scrolled as the shell's output scrolls them, by line ends written on the last line:
// a console that draws on a terminal (Wine's) then scrolls the terminal too, which keeps the
// lines in its history, where moving the buffer's contents would only repaint it.
SHORT MakeRoom(HANDLE buffer, int rows) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(buffer, &info)) return 0;
  int top = info.dwCursorPosition.Y + (info.dwCursorPosition.X > 0 ? 1 : 0);
  const int overflow = top + rows - info.dwSize.Y;
  DWORD mode = 0;
  if (overflow > 0 && ::GetConsoleMode(buffer, &mode) && (mode & ENABLE_PROCESSED_OUTPUT) &&
      ::SetConsoleCursorPosition(buffer, COORD{0, static_cast<SHORT>(info.dwSize.Y - 1)})) {
    const std::wstring lineEnds(static_cast<size_t>(overflow), L'\n');
    DWORD written = 0;
    ::WriteConsoleW(buffer, lineEnds.data(), static_cast<DWORD>(lineEnds.size()), &written,
                    nullptr);
    return static_cast<SHORT>(std::max(top - static_cast<int>(written), 0));
  }
  if (overflow > 0) {
    const SMALL_RECT all{0, 0, static_cast<SHORT>(info.dwSize.X - 1),
                         static_cast<SHORT>(info.dwSize.Y - 1)};
    CHAR_INFO blank{};
    blank.Char.UnicodeChar = L' ';
    blank.Attributes = info.wAttributes;
    ::ScrollConsoleScreenBufferW(buffer, &all, &all, COORD{0, static_cast<SHORT>(-overflow)},
                                 &blank);
    top -= overflow;
  }
  return static_cast<SHORT>(std::max(top, 0));
}

// A handle on the buffer the console shows now, which stays on that buffer. Wine's standard
// output handle follows whichever buffer is active: made active again through it, the
// console's own buffer never would be.
HANDLE OpenActiveBuffer() {
  return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

ConsoleDisplay::ConsoleDisplay(HANDLE output, ConsoleKeySource* keys)
    : original_(OpenActiveBuffer()), tellsResize_(keys != nullptr) {
  if (original_ == INVALID_HANDLE_VALUE) {
    original_ = output;
  } else {
    originalOpened_ = true;
  }
  std::wstring title(1024, L'\0');
  title.resize(::GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
  originalTitle_ = title;

  own_ =
      ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (own_ == INVALID_HANDLE_VALUE) own_ = original_;  // draw on the console's own, then
  const COORD window = WindowSize(original_);
  // As large as the window, and as the screen but where the window has its 24 rows.
  const SHORT rows =
      window.Y == kFewestRows ? kFewestRows : std::max<SHORT>(window.Y, Screen::kRows);
  ::SetConsoleScreenBufferSize(own_, COORD{std::max<SHORT>(window.X, Screen::kColumns), rows});
  ::SetConsoleActiveScreenBuffer(own_);
  ::SetConsoleTitleW(L"v5editor");

  CONSOLE_FONT_INFO font{};
  if (::GetCurrentConsoleFont(own_, FALSE, &font) && font.dwFontSize.X >= 4 &&
      font.dwFontSize.Y >= 4) {
    cell_ = font.dwFontSize;
  }
  // Only a console that passes escape sequences on to a terminal can be asked for sixel.
  DWORD mode = 0;
  if (keys != nullptr && ::GetConsoleMode(own_, &mode) &&
      ::SetConsoleMode(own_, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    WriteVt(own_, kDeviceAttributesQuery);
    const std::optional<std::string> answer = keys->ReadAnswer(
        kDeviceAttributesAnswerStart, kDeviceAttributesAnswerEnd, kDeviceAttributesWait);
    sixel_ = answer && DeviceAttributesListSixel(*answer);
  }
  colours_ = std::make_unique<ConsoleColours>(std::make_unique<Win32ConsoleColourCalls>(own_));
  if (colours_->way() == ColourWay::kTrueColour) sequences_.emplace(ColourMode::kTrueColour, true);
  CheckSize();
}

ConsoleDisplay::~ConsoleDisplay() {
  GiveBack();
  if (originalOpened_) ::CloseHandle(original_);
}

bool ConsoleDisplay::CheckSize() {
  COORD window = WindowSize(own_);
  const bool small = TooSmallForScreen(window.X, window.Y);
  // Asked to grow once for each size it has: asking may itself tell of a size change.
  if (small && (window.X != askedToGrowAt_.X || window.Y != askedToGrowAt_.Y)) {
    askedToGrowAt_ = window;
    // The buffer first: a window can never be larger than its buffer.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(own_, &info);
    ::SetConsoleScreenBufferSize(own_, COORD{std::max<SHORT>(info.dwSize.X, Screen::kColumns),
                                             std::max<SHORT>(info.dwSize.Y, Screen::kRows)});
    const SMALL_RECT wanted{0, 0, Screen::kColumns - 1, Screen::kRows - 1};
    ::SetConsoleWindowInfo(own_, TRUE, &wanted);
    window = WindowSize(own_);
  }
  if (window.X == window_.X && window.Y == window_.Y && sizeKnown_) return false;
  sizeKnown_ = true;
  window_ = window;
  tooSmall_ = TooSmallForScreen(window_.X, window_.Y);

  // Whatever stands there now, everything is drawn anew.
  shown_.reset();
  if (tooSmall_) {
    const SMALL_RECT origin{0, 0, static_cast<SHORT>(window_.X - 1),
                            static_cast<SHORT>(window_.Y - 1)};
    ::SetConsoleWindowInfo(own_, TRUE, &origin);
  }
  return true;
}

void ConsoleDisplay::RemovePicture(bool) {
  shown_.reset();
  ShowCursor(own_, true);
}

void ConsoleDisplay::ClearBuffer(bool beyondScreenOnly) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(own_, &info)) return;
  auto fill = [this](COORD from, DWORD cells) {
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(own_, L' ', cells, from, &written);
    ::FillConsoleOutputAttribute(own_, kPlainAttribute, cells, from, &written);
  };
  if (!beyondScreenOnly) {
    fill(COORD{0, 0}, static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y));
    return;
  }
  // Right of the screen's 80 columns, then below its 25 rows.
  if (info.dwSize.X > Screen::kColumns) {
    for (SHORT row = 0; row < Screen::kRows && row < info.dwSize.Y; ++row) {
      fill(COORD{Screen::kColumns, row}, static_cast<DWORD>(info.dwSize.X - Screen::kColumns));
    }
  }
  if (info.dwSize.Y > Screen::kRows) {
    fill(COORD{0, Screen::kRows},
         static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y - Screen::kRows));
  }
}

void ConsoleDisplay::DrawNotice() {
  if (givenBack_) return;
  ClearBuffer(false);
  const std::vector<std::string> lines = SizeNoticeLines(window_.X, window_.Y);
  for (SHORT row = 0; row < static_cast<SHORT>(lines.size()) && row < window_.Y; ++row) {
    const std::string& line = lines[static_cast<size_t>(row)];
    DWORD written = 0;
    ::WriteConsoleOutputCharacterA(own_, line.data(),
                                   static_cast<DWORD>(std::min<size_t>(line.size(), window_.X)),
                                   COORD{0, row}, &written);
  }
  ::SetConsoleCursorPosition(
      own_, COORD{0, static_cast<SHORT>(std::min<size_t>(lines.size(), window_.Y - 1))});
  cursorShown_.reset();
}

void ConsoleDisplay::DrawPicture(const Picture& picture) {
  if (givenBack_) return;
  ShowCursor(own_, false);  // the graphics mode had no cursor
  if (sixel_) {
    const std::optional<std::string> image =
        CentredSixel(picture, TerminalCells{window_.X, window_.Y, cell_.X, cell_.Y});
    if (image) {
      ClearBuffer(false);
      WriteVt(own_, *image);
      return;
    }
  }
  const PictureCells cells = HalfBlockPicture(picture, window_.X, window_.Y);
  if (sequences_) {
    WritePictureAsSequences(own_, cells);
    return;
  }
  WriteCells(
      own_, cells.cells.data(),
      COORD{static_cast<SHORT>(cells.columns), static_cast<SHORT>(cells.rows)},
      SMALL_RECT{0, 0, static_cast<SHORT>(cells.columns - 1), static_cast<SHORT>(cells.rows - 1)});
}

void ConsoleDisplay::DrawScreenAsSequences(const Screen& screen) {
  const ScreenPlacement placement = PlaceScreen(window_.X, window_.Y, screen);
  if (!shown_) sequences_->Invalidate();  // a picture or the notice stood there
  if (placed_ != placement) {
    sequences_->Place(placement);
    placed_ = placement;
  }
  WriteSequences(own_, sequences_->Render(screen));
  shown_ = FrameOf(screen, false);
  cursorShown_.reset();
}

void ConsoleDisplay::DrawScreen(const Screen& screen, bool blinkHidden) {
  if (givenBack_) return;
  if (sequences_) {
    DrawScreenAsSequences(screen);
    return;
  }
  const ConsoleFrame next = FrameOf(screen, blinkHidden);
  // A window of 24 rows, over a buffer of as many, shows rows 1 to 24 of the screen, or 2 to
  // 25 while row 25 holds something: the screen's rows stand that much higher in the buffer.
  SHORT offset = 0;
  if (window_.Y < Screen::kRows) {
    offset = static_cast<SHORT>(PlaceScreen(window_.X, window_.Y, screen).firstRow - 1);
  }
  if (offset != rowOffset_) shown_.reset();
  rowOffset_ = offset;
  const SHORT lastRow = static_cast<SHORT>(offset + std::min<int>(window_.Y, Screen::kRows) - 1);
  std::optional<SMALL_RECT> area = SMALL_RECT{0, offset, Screen::kColumns - 1, lastRow};
  if (!shown_) {
    // A picture or a notice may have covered more than the screen's cells, which are all
    // written now.
    ClearBuffer(true);
  } else {
    area = ChangedArea(*shown_, next);
    if (area) {
      area->Top = std::max(area->Top, offset);
      area->Bottom = std::min(area->Bottom, lastRow);
      if (area->Top > area->Bottom) area.reset();
    }
  }
  if (area) {
    SMALL_RECT target = *area;
    target.Top = static_cast<SHORT>(target.Top - offset);
    target.Bottom = static_cast<SHORT>(target.Bottom - offset);
    ::WriteConsoleOutputW(own_, next.data(), COORD{Screen::kColumns, Screen::kRows},
                          COORD{area->Left, area->Top}, &target);
  }
  shown_ = next;
  const COORD cursor{static_cast<SHORT>(screen.cursorColumn() - 1),
                     static_cast<SHORT>(screen.cursorRow() - 1 - offset)};
  if (!cursorShown_ || cursorShown_->X != cursor.X || cursorShown_->Y != cursor.Y) {
    ::SetConsoleCursorPosition(own_, cursor);
    cursorShown_ = cursor;
  }
}

void ConsoleDisplay::Beep() {
  DWORD written = 0;
  ::WriteConsoleW(own_, L"\a", 1, &written, nullptr);
}

void ConsoleDisplay::GiveBack() {
  if (givenBack_) return;
  givenBack_ = true;
  if (colours_) colours_->GiveBack();
  ::SetConsoleActiveScreenBuffer(original_);
  if (own_ != original_) ::CloseHandle(own_);
  ::SetConsoleTitleW(originalTitle_.c_str());
}

void ConsoleDisplay::PrintOnConsoleBuffer(const CHAR_INFO* cells, int columns, int rows,
                                          int cursorColumn, int cursorRow, bool cursorToNextLine) {
  const SHORT top = MakeRoom(original_, rows);
  WriteCells(
      original_, cells, COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
      SMALL_RECT{0, top, static_cast<SHORT>(columns - 1), static_cast<SHORT>(top + rows - 1)});
  // Brings the whole of it into the window before the cursor goes to its place.
  ::SetConsoleCursorPosition(original_, COORD{0, static_cast<SHORT>(top + rows - 1)});
  if (cursorToNextLine) {
    cursorColumn = 1;
    ++cursorRow;
  }
  if (cursorRow > rows) {
    const SHORT below = MakeRoom(original_, 1);
    ::SetConsoleCursorPosition(original_, COORD{0, below});
    return;
  }
  ::SetConsoleCursorPosition(original_, COORD{static_cast<SHORT>(cursorColumn - 1),
                                              static_cast<SHORT>(top + cursorRow - 1)});
}

void ConsoleDisplay::PrintNoticeOnConsoleBuffer() {
  const std::vector<std::string> lines = SizeNoticeLines(window_.X, window_.Y);
  const SHORT count = static_cast<SHORT>(lines.size());
  const SHORT top = MakeRoom(original_, count + 1);
  for (SHORT row = 0; row < count; ++row) {
    const std::string& line = lines[static_cast<size_t>(row)];
    DWORD written = 0;
    ::WriteConsoleOutputCharacterA(original_, line.data(), static_cast<DWORD>(line.size()),
                                   COORD{0, static_cast<SHORT>(top + row)}, &written);
  }
  ::SetConsoleCursorPosition(original_, COORD{0, static_cast<SHORT>(top + count)});
}

bool ConsoleDisplay::GiveBackForPrinting() {
  if (givenBack_) return false;
  const bool wasTooSmall = tooSmall_;
  GiveBack();
  if (own_ == original_) return false;
  // What stood last stays: here the notice, the way out taken from it.
  if (wasTooSmall) PrintNoticeOnConsoleBuffer();
  return !wasTooSmall;
}

void ConsoleDisplay::FinishOnPicture(const Picture& picture, bool) {
  if (!GiveBackForPrinting()) return;
  // Short enough that the report and the line after it fit below.
  const COORD window = WindowSize(original_);
  const PictureCells cells = HalfBlockPicture(picture, window.X, std::max(window.Y - 2, 1));
  PrintOnConsoleBuffer(cells.cells.data(), cells.columns, cells.rows, 1, cells.rows + 1, false);
}

void ConsoleDisplay::FinishOnScreen(const Screen& lastScreen) {
  if (!GiveBackForPrinting()) return;
  const ConsoleFrame frame = FrameOf(lastScreen, false);
  // Where text goes on from the cursor, what comes next starts on the line below.
  PrintOnConsoleBuffer(frame.data(), Screen::kColumns, Screen::kRows, lastScreen.cursorColumn(),
                       lastScreen.cursorRow(), ScreenRenderer::HasTextFromCursor(lastScreen));
}

}  // namespace v5
