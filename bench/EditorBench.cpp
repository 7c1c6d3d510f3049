// The editor's costs on a terminal, as one table: the editor runs in an 80 x 25 pseudo-terminal
// behind libvterm (xterm-256color: the 256-colour palette), and is watched through /proc.
//
// - Time to the first frame, median of several runs: from the start to the title picture, from
//   the key on the picture to the main menu, from the start to the menu with that key typed
//   ahead, and the same menu drawn by a minimal program with hand-written escape sequences
//   (v5bench-minimal-menu), measured in the same runs. What the start-up's question to the
//   terminal costs shows against the same runs inside a multiplexer (symbols only) and with a
//   terminal that never answers.
// - For single steps (first menu frame, redraw after "Invalid:", whole spells screen, one bar
//   move, one echoed digit, a lone Esc in an entry): bytes sent, write calls, cells changed on
//   the emulated screen, and a lower bound of the bytes for those changes (see LowerBound).
// - CPU time, times run and voluntary context switches while the editor waits 5 s for a key.
// - Lone Esc latency against a plain key's, on xterm and other kinds of terminal (the kitty
//   keyboard protocol, the Linux console, tmux), peak memory, and 10,000 keys pasted at once on
//   the spells screen (bytes and write calls: keys typed ahead cost no frames).
//
// Figures are reported, never judged: a benchmark measures.
//
//   v5bench [runs]   (run it anywhere; it makes its own game directory)

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "PtySession.h"

namespace {

using namespace std::chrono_literals;
using v5::bench::Figures;
using v5::bench::Median;
using v5::bench::Milliseconds;
using v5::bench::ProcessFigures;
using v5::e2e::PtySession;
using Clock = std::chrono::steady_clock;

const std::string kEditor = V5EDITOR_PATH;
const std::string kMinimalMenu = V5_MINIMAL_MENU_PATH;

// ---- the emulated screen and the least bytes a change of it needs -------------------------

struct ShownCell {
  std::string glyph;  // UTF-8
  // What the cell looks like; a blank shows only its background, so its foreground and flags
  // are left empty.
  std::string background, foreground, flags;
  // The fewest characters of an SGR parameter that select the colour: 2 for "34", 3 for
  // "104", 8 for "38;5;130", up to 16 for "38;2;170;85;0".
  int backgroundCost = 0, foregroundCost = 0;
  bool operator==(const ShownCell&) const = default;
};
using Snapshot = std::vector<ShownCell>;

int Digits(int value) {
  return value >= 100 ? 3 : value >= 10 ? 2 : 1;
}

int ColourCost(int index, uint32_t rgb, bool background) {
  if (index == -1 || (index >= 0 && index < 8)) return 2;
  if (index >= 8 && index < 16) return background ? 3 : 2;
  if (index >= 16) return 5 + Digits(index);
  return 7 + Digits(rgb >> 16) + Digits((rgb >> 8) & 0xFF) + Digits(rgb & 0xFF);
}

Snapshot Take(const PtySession& session) {
  Snapshot cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const PtySession::CellLook look = session.Look(row, column);
      std::string glyph = session.Text(row, column, 1);
      // A blank shows only its background.
      const bool blank = glyph == " " || glyph == "\u00a0";
      if (blank) glyph = " ";
      ShownCell cell{glyph,
                     std::to_string(look.bgIndex) + '/' + std::to_string(look.bgRgb) + '/' +
                         std::to_string(look.reverse),
                     "", ""};
      cell.backgroundCost = ColourCost(look.bgIndex, look.bgRgb, true);
      if (!blank) {
        cell.foreground = std::to_string(look.fgIndex) + '/' + std::to_string(look.fgRgb);
        cell.flags = std::to_string(look.bold) + '/' + std::to_string(look.blink);
        cell.foregroundCost = ColourCost(look.fgIndex, look.fgRgb, false);
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

int Changed(const Snapshot& a, const Snapshot& b) {
  int changed = 0;
  for (size_t i = 0; i < a.size(); ++i) changed += !(a[i] == b[i]);
  return changed;
}

// The least bytes any encoding needs to paint these cells (row-major indices): for every run
// of adjacent cells one cursor move of 3 bytes (ESC [ C, the shortest) unless the run goes on
// from the last; an SGR wherever a cell's look differs from the colours in force (ESC [, m,
// the shortest parameter for each colour that changes, one digit for a flag, the separators; a
// blank needs only its background); for every stretch of equal cells the glyphs, or one glyph and a
// repeat of 4 bytes (ESC [ n b) when that is shorter, or an erase of 4 bytes (ESC [ n X) for
// blanks. Generous to the encoder: the first cell's colours come free, and so does the move to the
// first run; a short gap in a row costs only its cells written again. Returns the bytes and where
// the cursor then stands.
std::pair<long long, int> PaintBound(const Snapshot& next, const std::vector<int>& cells) {
  long long bytes = 0;
  int last = -2;
  // The colours in force; unknown (free) until the first cell sets them.
  std::optional<std::string> background, foreground, flags;
  size_t i = 0;
  while (i < cells.size()) {
    const int at = cells[i];
    if (last >= 0 && at != last + 1) {
      // Unchanged cells on the way cost a byte each written again; ESC [ n C costs 3 or more.
      const bool sameRow = at / 80 == last / 80;
      bytes += sameRow ? std::min(3, at - last - 1) : 3;
    }
    const ShownCell& cell = next[at];
    const bool blank = cell.glyph == " ";
    // ESC [ and m, the parameter of each colour that changes, one digit for a flag, separators.
    int digits = 0, parts = 0;
    auto need = [&](std::optional<std::string>& inForce, const std::string& wanted, int cost) {
      if (inForce && *inForce != wanted) digits += cost, ++parts;
      inForce = wanted;
    };
    need(background, cell.background, cell.backgroundCost);
    if (!blank) {
      need(foreground, cell.foreground, cell.foregroundCost);
      need(flags, cell.flags, 1);
    }
    if (parts > 0) bytes += 3 + digits + parts - 1;
    // A stretch of equal cells in a row.
    size_t j = i + 1;
    while (j < cells.size() && cells[j] == cells[j - 1] + 1 && cells[j] % 80 != 0 &&
           next[cells[j]] == next[at]) {
      ++j;
    }
    const long long length = static_cast<long long>(j - i);
    const long long glyph = static_cast<long long>(next[at].glyph.size());
    const long long repeated = next[at].glyph == " " ? 4 : glyph + 4;
    bytes += std::min(length * glyph, repeated);
    last = cells[j - 1];
    i = j;
  }
  return {bytes, last + 1};
}

// The least of painting every changed cell, and of clearing the screen to its most common
// background (4 bytes for the erase, 4 for its colour: generous) and painting every other
// cell; plus a
// cursor move of 3 bytes when the cursor (a row-major index) ends elsewhere than behind the
// last cell painted, or, with nothing painted, elsewhere than it stood.
long long LowerBound(const Snapshot& before, const Snapshot& after, int cursorBefore,
                     int cursorAfter) {
  std::vector<int> changed;
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    if (!(before[i] == after[i])) changed.push_back(i);
  }
  if (changed.empty()) return cursorAfter != cursorBefore ? 3 : 0;
  // One byte (backspace, carriage return) for a cursor one cell back or at the row's start.
  auto withCursor = [&](std::pair<long long, int> paint) {
    if (paint.second == cursorAfter) return paint.first;
    const bool oneByte = cursorAfter == paint.second - 1 ||
                         (cursorAfter % 80 == 0 && cursorAfter / 80 == (paint.second - 1) / 80);
    return paint.first + (oneByte ? 1 : 3);
  };
  long long best = withCursor(PaintBound(after, changed));
  std::vector<std::string> blanks;
  for (const ShownCell& cell : after) {
    if (cell.glyph == " ") blanks.push_back(cell.background);
  }
  if (!blanks.empty()) {
    std::sort(blanks.begin(), blanks.end());
    std::string common;
    size_t most = 0;
    for (size_t i = 0; i < blanks.size();) {
      size_t j = i;
      while (j < blanks.size() && blanks[j] == blanks[i]) ++j;
      if (j - i > most) most = j - i, common = blanks[i];
      i = j;
    }
    std::vector<int> rest;
    for (int i = 0; i < static_cast<int>(after.size()); ++i) {
      if (!(after[i].glyph == " " && after[i].background == common)) rest.push_back(i);
    }
    best = std::min(best, 8 + withCursor(PaintBound(after, rest)));
  }
  return best;
}

int CursorIndex(const PtySession& session) {
  const auto [column, row] = session.Cursor();
  return (row - 1) * 80 + column - 1;
}

// ---- waiting for frames ---------------------------------------------------------------------

// Reads output until `shown` holds and nothing has come for `quiet`; returns when the last
// byte came, or nothing when the time ran out.
std::optional<Clock::time_point> DrawnAt(PtySession& session, const std::function<bool()>& shown,
                                         std::chrono::milliseconds quiet = 150ms) {
  size_t seen = session.output().size();
  Clock::time_point last = Clock::now();
  const bool ok = session.WaitUntil(
      [&] {
        const Clock::time_point now = Clock::now();
        if (session.output().size() != seen) seen = session.output().size(), last = now;
        return seen > 0 && shown() && now - last >= quiet;
      },
      20s);
  if (!ok) return std::nullopt;
  return last;
}

// When the first byte after `mark` arrives.
std::optional<Clock::time_point> FirstByteAfter(PtySession& session, size_t mark) {
  std::optional<Clock::time_point> at;
  session.WaitUntil(
      [&] {
        if (session.output().size() > mark) at = Clock::now();
        return at.has_value();
      },
      5s);
  return at;
}

// Something of the title picture in the middle row: not only the first bytes, which may come
// long before it.
bool PictureShown(const PtySession& session) {
  return session.Row(13).find_first_not_of(' ') != std::string::npos;
}

bool MenuShown(const PtySession& session) {
  return session.Text(10, 35, 10) == "Main  Menu" && session.Text(22, 36, 8) == "Command:";
}

void End(PtySession& session) {
  session.Signal(SIGTERM);
  session.WaitForExit();
}

// ---- the measurements -----------------------------------------------------------------------

struct StartUpTimes {
  std::vector<double> toPicture, keyToMenu, toMenuTypedAhead, minimalToMenu;
  // The start-up's questions to the terminal: inside tmux, and asked of a terminal that never
  // answers, against toPicture, where libvterm answers at once.
  std::vector<double> toPictureInTmux, toPictureNoAnswer, toMenuTypedAheadInTmux;
};

// Inside a multiplexer the picture is drawn as symbols, as on libvterm, which has no sixel.
const PtySession::Environment kPlain = {};
const PtySession::Environment kInTmux = {{"TMUX", "/tmp/v5bench/default,1,0"}};

// From the start to the title picture drawn, on the terminal the arguments describe.
void TimeToPicture(const PtySession::Environment& environment, bool answers,
                   std::vector<double>& times) {
  const Clock::time_point start = Clock::now();
  PtySession session(kEditor, 80, 25, environment);
  if (!answers) session.IgnoreQueries();
  if (const auto picture = DrawnAt(session, [&] { return PictureShown(session); })) {
    times.push_back(Milliseconds(*picture - start));
  }
  End(session);
}

void MeasureStartUp(int runs, StartUpTimes& times) {
  for (int run = 0; run < runs; ++run) {
    TimeToPicture(kInTmux, true, times.toPictureInTmux);
    TimeToPicture(kPlain, false, times.toPictureNoAnswer);
    {
      const Clock::time_point start = Clock::now();
      PtySession session(kEditor, 80, 25);
      const auto picture = DrawnAt(session, [&] { return PictureShown(session); });
      if (picture) times.toPicture.push_back(Milliseconds(*picture - start));
      const Clock::time_point key = Clock::now();
      session.Send(" ");
      if (const auto menu = DrawnAt(session, [&] { return MenuShown(session); })) {
        times.keyToMenu.push_back(Milliseconds(*menu - key));
      }
      End(session);
    }
    for (const bool plain : {true, false}) {
      const Clock::time_point start = Clock::now();
      PtySession session(kEditor, 80, 25, plain ? kPlain : kInTmux);
      session.Send(" ");
      if (const auto menu = DrawnAt(session, [&] { return MenuShown(session); })) {
        (plain ? times.toMenuTypedAhead : times.toMenuTypedAheadInTmux)
            .push_back(Milliseconds(*menu - start));
      }
      End(session);
    }
    {
      const Clock::time_point start = Clock::now();
      PtySession session(kMinimalMenu, 80, 25);
      if (const auto menu = DrawnAt(session, [&] { return MenuShown(session); })) {
        times.minimalToMenu.push_back(Milliseconds(*menu - start));
      }
      session.Send("x");
      session.WaitForExit();
    }
  }
}

struct Step {
  std::string what;
  size_t bytes;
  long long writes;
  int cells;
  long long bound;
};

class StepRecorder {
 public:
  explicit StepRecorder(PtySession& session)
      : session_(session),
        before_(Take(session)),
        mark_(session.output().size()),
        writes_(Figures(session.pid()).writes),
        cursor_(CursorIndex(session)) {}

  // Sends the keys, waits until the frame has come and records what it took.
  bool Record(
      const std::string& what, const std::string& keys,
      const std::function<bool()>& shown = [] { return true; }) {
    session_.Send(keys);
    if (!DrawnAt(session_, shown)) return false;
    Note(what);
    return true;
  }
  void Note(const std::string& what) {
    const Snapshot now = Take(session_);
    if (std::getenv("V5BENCH_DUMP") != nullptr) {  // the bytes of each step, for a reader
      std::string shown;
      for (char c : session_.output().substr(mark_)) {
        shown += c == '\x1b' ? std::string("\\e") : std::string(1, c);
      }
      std::fprintf(stderr, "%s:\n%s\n\n", what.c_str(), shown.c_str());
    }
    const long long writes = Figures(session_.pid()).writes;
    steps_.push_back({what, session_.output().size() - mark_, writes - writes_,
                      Changed(before_, now),
                      LowerBound(before_, now, cursor_, CursorIndex(session_))});
    Reset();
  }
  // Takes the present state as the start of the next step.
  void Reset() {
    before_ = Take(session_);
    mark_ = session_.output().size();
    writes_ = Figures(session_.pid()).writes;
    cursor_ = CursorIndex(session_);
  }
  const std::vector<Step>& steps() const { return steps_; }

 private:
  PtySession& session_;
  Snapshot before_;
  size_t mark_;
  long long writes_;
  int cursor_;
  std::vector<Step> steps_;
};

struct SessionFigures {
  std::vector<Step> steps;
  ProcessFigures waitStart, waitEnd;
  std::vector<double> escLatency, keyLatency;
  double pasteMs = -1;
  size_t pasteBytes = 0;
  long long pasteWrites = 0;
  long long peakKb = -1;
};

bool QuestionShown(const PtySession& session) {
  return session.Row(23).find("do you want?") != std::string::npos;
}

// Five times on the spells screen: the question, a digit, the Esc key as the terminal sends
// it (which erases the digit), Return; the time from a key to the first byte it causes.
void MeasureLatencies(PtySession& session, const std::string& esc, std::vector<double>& key,
                      std::vector<double>& escape) {
  for (int i = 0; i < 5; ++i) {
    session.Send("\r");
    DrawnAt(session, [&] { return QuestionShown(session); });
    size_t mark = session.output().size();
    Clock::time_point sent = Clock::now();
    session.Send("4");
    if (const auto echo = FirstByteAfter(session, mark)) key.push_back(Milliseconds(*echo - sent));
    DrawnAt(
        session, [] { return true; }, 100ms);
    mark = session.output().size();
    sent = Clock::now();
    session.Send(esc);
    if (const auto erased = FirstByteAfter(session, mark)) {
      escape.push_back(Milliseconds(*erased - sent));
    }
    DrawnAt(
        session, [] { return true; }, 100ms);
    session.Send("\r");
    DrawnAt(
        session, [] { return true; }, 100ms);
  }
}

// The Esc key's latency on other kinds of terminal: the kitty keyboard protocol reports it as
// a whole sequence, which needs no timeout.
struct TerminalKind {
  const char* name;
  PtySession::Environment environment;
  bool kittyKeyboard;
  std::string esc;
};

const TerminalKind kOtherKinds[] = {
    {"kitty keyboard protocol (ESC [ 27 u)", {}, true, "\x1b[27u"},
    {"Linux console (TERM=linux)", {{"TERM", "linux"}}, false, "\x1b"},
    {"inside tmux (TMUX set)", kInTmux, false, "\x1b"},
};

std::vector<double> EscLatencyOn(const TerminalKind& kind) {
  PtySession::Launch launch;
  launch.kittyKeyboard = kind.kittyKeyboard;
  PtySession session(kEditor, 80, 25, kind.environment, launch);
  std::vector<double> key, escape;
  if (!DrawnAt(session, [] { return true; })) return escape;
  session.Send(" 2");
  if (!DrawnAt(session, [&] { return session.Text(1, 30, 12) == "Spells  List"; })) return escape;
  MeasureLatencies(session, kind.esc, key, escape);
  End(session);
  return escape;
}

bool MeasureSession(SessionFigures& figures) {
  PtySession session(kEditor, 80, 25);
  if (!DrawnAt(session, [] { return true; })) return false;
  StepRecorder steps(session);
  if (!steps.Record("first menu frame (key on the title picture)", " ",
                    [&] { return MenuShown(session); }) ||
      !steps.Record("redraw after \"Invalid:\" (x at the menu)", "x") ||
      !steps.Record("whole spells screen (2 at the menu)", "2",
                    [&] { return session.Text(1, 30, 12) == "Spells  List"; })) {
    return false;
  }
  session.Send("\x1b[B");  // the bar is painted at the next key: this one only starts it
  DrawnAt(session, [] { return true; });
  steps.Reset();
  steps.Record("one bar move (Down)", "\x1b[B");
  steps.Record("question for one spell (Return)", "\r", [&] { return QuestionShown(session); });
  steps.Record("one digit echoed (4)", "4");
  steps.Record("lone Esc in the entry (erases the 4)", "\x1b");
  session.Send("\r");
  DrawnAt(session, [] { return true; });

  figures.waitStart = Figures(session.pid());
  std::this_thread::sleep_for(5s);
  figures.waitEnd = Figures(session.pid());

  MeasureLatencies(session, "\x1b", figures.keyLatency, figures.escLatency);

  // 10,000 keys at once, then Return: the question comes only when all of them are done.
  std::string keys;
  static constexpr char kMoves[] = {'P', 'P', 'M', 'H', 'K', 'P', 'M', 'K'};
  for (int i = 0; i < 10000; ++i) keys += kMoves[i % 8];
  DrawnAt(session, [] { return true; });
  const size_t mark = session.output().size();
  const long long writes = Figures(session.pid()).writes;
  const Clock::time_point start = Clock::now();
  std::thread typist([&] { session.Send(keys + "\r"); });
  const bool asked = session.WaitUntil([&] { return QuestionShown(session); }, 30s);
  const Clock::time_point done = Clock::now();
  typist.join();
  if (asked) {
    figures.pasteMs = Milliseconds(done - start);
    figures.pasteBytes = session.output().size() - mark;
    figures.pasteWrites = Figures(session.pid()).writes - writes;
  }
  figures.peakKb = Figures(session.pid()).peakKb;
  figures.steps = steps.steps();
  End(session);
  return asked;
}

std::filesystem::path MakeGameDirectory() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("v5bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  std::vector<char> save(4192);
  for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>('A' + i % 26);
  std::ofstream(directory / "saved.gam", std::ios::binary).write(save.data(), save.size());
  // A picture with every colour in it, so that drawing it is not trivially cheap.
  std::vector<char> picture(16384);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 37) ^ (i >> 5));
  std::ofstream(directory / "v5editor.dat", std::ios::binary).write(picture.data(), picture.size());
  return directory;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::filesystem::path directory = MakeGameDirectory();
  std::filesystem::current_path(directory);

  StartUpTimes times;
  MeasureStartUp(runs, times);
  SessionFigures figures;
  const bool measured = MeasureSession(figures);
  std::vector<std::vector<double>> otherEscLatencies;
  for (const TerminalKind& kind : kOtherKinds) otherEscLatencies.push_back(EscLatencyOn(kind));

  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);

  std::printf("Time to the first frame, median of %d runs (ms)\n\n", runs);
  std::printf("| measure | median ms |\n|---|---:|\n");
  std::printf("| start to title picture drawn | %.1f |\n", Median(times.toPicture));
  std::printf("| the same, inside tmux (TMUX set) | %.1f |\n", Median(times.toPictureInTmux));
  std::printf("| the same, terminal that never answers | %.1f |\n",
              Median(times.toPictureNoAnswer));
  std::printf("| key on the picture to main menu drawn | %.1f |\n", Median(times.keyToMenu));
  std::printf("| start to main menu, key typed ahead (with the picture) | %.1f |\n",
              Median(times.toMenuTypedAhead));
  std::printf("| the same, inside tmux (TMUX set) | %.1f |\n",
              Median(times.toMenuTypedAheadInTmux));
  std::printf("| minimal program: start to the same menu drawn | %.1f |\n\n",
              Median(times.minimalToMenu));
  if (!measured) {
    std::cerr << "the session did not run to its end\n";
    return 1;
  }

  std::printf("| step | bytes sent | lower bound | ratio | write calls | cells changed |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (const Step& step : figures.steps) {
    const std::string ratio =
        step.bound > 0 ? std::to_string(static_cast<double>(step.bytes) / step.bound).substr(0, 4)
                       : "-";
    std::printf("| %s | %zu | %lld | %s | %lld | %d |\n", step.what.c_str(), step.bytes, step.bound,
                ratio.c_str(), step.writes, step.cells);
  }
  const ProcessFigures& a = figures.waitStart;
  const ProcessFigures& b = figures.waitEnd;
  std::printf("\n| while waiting 5 s for a key | |\n|---|---:|\n");
  std::printf("| CPU time | %.3f ms |\n", (b.cpuNs - a.cpuNs) / 1e6);
  std::printf("| times run (wake-ups) | %lld |\n", b.runs - a.runs);
  std::printf("| voluntary context switches | %lld |\n", b.voluntary - a.voluntary);
  std::printf("| write calls | %lld |\n", b.writes - a.writes);
  std::printf("\n| other | |\n|---|---:|\n");
  std::printf("| lone Esc to its effect, xterm-256color (median of 5) | %.1f ms |\n",
              Median(figures.escLatency));
  for (size_t i = 0; i < std::size(kOtherKinds); ++i) {
    std::printf("| the same, %s | %.1f ms |\n", kOtherKinds[i].name, Median(otherEscLatencies[i]));
  }
  std::printf("| plain key to its echo (median of 5) | %.1f ms |\n", Median(figures.keyLatency));
  std::printf("| peak memory (VmHWM) | %lld kB |\n", figures.peakKb);
  std::printf("| 10,000 pasted keys on the spells screen, to the question after them | %.1f ms |\n",
              figures.pasteMs);
  std::printf("| bytes sent for them | %zu |\n", figures.pasteBytes);
  std::printf("| write calls for them | %lld |\n", figures.pasteWrites);
  return 0;
}
