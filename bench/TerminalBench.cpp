// How much the editor sends to the terminal and how much CPU it takes while it waits: the
// editor in a pseudo-terminal behind libvterm, for the title picture (in symbols, kitty's and
// iTerm2's images), the first menu frame, a redraw after an invalid key, changes of screen and
// a change of character, each beside the fewest bytes that make the same change
// (FrameLowerBound), in each colour mode; and a 5 s wait for a key.
//
//   v5bench-terminal [path to v5editor]   (run it anywhere; it makes its own game directory)

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "FrameLowerBound.h"
#include "PtySession.h"

namespace {

using namespace std::chrono_literals;
using v5::e2e::PtySession;

// An SGR colour parameter for what the emulator holds: 38 or 48 for the extended ones, 30 or 40
// (90 or 100 for the bright ones) for the sixteen.
std::string ColourParameter(int index, uint32_t rgb, bool background) {
  const int base = background ? 40 : 30;
  if (index == -1) return "";
  if (index == -2) {
    return std::to_string(base + 8) + ";2;" + std::to_string(rgb >> 16) + ';' +
           std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF);
  }
  if (index < 8) return std::to_string(base + index);
  if (index < 16) return std::to_string(base + 60 + index - 8);
  return std::to_string(base + 8) + ";5;" + std::to_string(index);
}

v5::bench::Look LookOf(const PtySession::CellLook& look) {
  v5::bench::Look shown;
  shown.foreground = ColourParameter(look.fgIndex, look.fgRgb, false);
  shown.background = ColourParameter(look.bgIndex, look.bgRgb, true);
  shown.bold = look.bold, shown.underline = look.underline;
  shown.reverse = look.reverse, shown.blink = look.blink;
  return shown;
}

// The emulated screen as the lower bound reads it.
v5::bench::ShownScreen Take(const PtySession& session) {
  v5::bench::ShownScreen screen;
  for (int row = 1; row <= screen.rows; ++row) {
    for (int column = 1; column <= screen.columns; ++column) {
      std::string text = session.Text(row, column, 1);
      if (text.empty() || text == "\u00a0") text = " ";
      screen.cells.push_back({text, LookOf(session.Look(row, column))});
    }
  }
  std::tie(screen.cursorColumn, screen.cursorRow) = session.Cursor();
  screen.pen = LookOf(session.PenLook());
  return screen;
}

// The cells that look different; a blank looks the same whatever its foreground.
int Changed(const v5::bench::ShownScreen& a, const v5::bench::ShownScreen& b) {
  int changed = 0;
  for (size_t i = 0; i < a.cells.size(); ++i) {
    const v5::bench::ShownCell &x = a.cells[i], &y = b.cells[i];
    const bool blank = x.text == " " && y.text == " ";
    const bool same = blank ? x.look.background == y.look.background &&
                                  x.look.reverse == y.look.reverse &&
                                  x.look.underline == y.look.underline
                            : x.text == y.text && x.look == y.look;
    changed += !same;
  }
  return changed;
}

// Nanoseconds the process has run on a CPU.
long long CpuNanoseconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  stat >> ns;
  return ns;
}

long long totalNs = -1;  // the editor's CPU from its start to the end of the wait

struct Step {
  const char* what;
  size_t bytes;
  int cells;          // -1: not counted
  size_t lowerBound;  // 0: not counted
};

// One run of the editor in the terminal the environment describes; false when it failed.
bool Measure(const std::string& editor, const PtySession::Environment& environment,
             std::vector<Step>& steps, long long* waitNs) {
  PtySession session(editor, 80, 25, environment);
  auto menuShown = [&] { return session.Text(10, 35, 10) == "Main  Menu"; };
  session.WaitForQuiet();
  size_t mark = 0;
  v5::bench::ShownScreen before = Take(session);
  if (!menuShown()) {  // a title picture, which waits for one key
    steps.push_back({"title picture (from start)", session.output().size(), -1, 0});
    mark = session.output().size();
    before = Take(session);
    session.Send(" ");
  }
  if (!session.WaitUntil(menuShown)) return false;
  auto record = [&](const char* what, bool bounded = true) {
    session.WaitForQuiet();
    const v5::bench::ShownScreen now = Take(session);
    // Every terminal measured here erases in the background colour in force.
    const size_t bound = bounded ? v5::bench::FewestBytes(before, now, true) : 0;
    steps.push_back({what, session.output().size() - mark, Changed(before, now), bound});
    before = now;
    mark = session.output().size();
  };
  // The first frame goes out with the start-up questions and modes, or over the picture.
  record(mark == 0 ? "first menu frame (from start)" : "first menu frame (after the title)", false);
  session.Send("x");
  record("redraw after an invalid key");
  session.Send("2");
  record("menu to spells screen");
  session.Send("q");
  record("spells screen back to menu");
  session.Send("1");
  record("menu to character screen");
  session.Send("\x1b[C");
  record("next character (Right)");
  session.Send("q");
  record("character screen back to menu");

  if (waitNs != nullptr) {
    const long long start = CpuNanoseconds(session.pid());
    std::this_thread::sleep_for(5s);
    totalNs = CpuNanoseconds(session.pid());
    *waitNs = totalNs - start;
  }
  session.Send("8");
  session.WaitForExit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string editor = std::filesystem::absolute(argc > 1 ? argv[1] : V5EDITOR_PATH).string();
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("v5bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  {
    std::vector<char> save(4192);
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>('A' + i % 26);
    std::ofstream(directory / "saved.gam", std::ios::binary).write(save.data(), save.size());
    // The build's own title picture where it is beside the editor, so that the title's bytes
    // are those of the picture users see; else a black one.
    const std::filesystem::path title =
        std::filesystem::path(editor).parent_path() / "v5editor.dat";
    std::error_code error;
    if (!std::filesystem::copy_file(title, directory / "v5editor.dat", error)) {
      std::vector<char> picture(16384, 0);
      std::ofstream(directory / "v5editor.dat", std::ios::binary)
          .write(picture.data(), picture.size());
    }
  }
  std::filesystem::current_path(directory);

  struct Terminal {
    const char* name;
    PtySession::Environment environment;
  };
  const Terminal terminals[] = {
      {"xterm-256color (the 256-colour palette's cube)", {}},
      {"xterm (8 colours, bright as bold)", {{"TERM", "xterm"}}},
      {"rxvt-unicode (88 colours: the 16 ANSI colours)", {{"TERM", "rxvt-unicode"}}},
      {"xterm-256color, COLORTERM=truecolor", {{"COLORTERM", "truecolor"}}},
      {"linux (8 colours, bright as bold)", {{"TERM", "linux"}}},
      {"NO_COLOR=1", {{"NO_COLOR", "1"}}},
      // The title picture in the image protocols, which the emulator does not show.
      {"kitty graphics (TERM_PROGRAM=ghostty): the title as PNG", {{"TERM_PROGRAM", "ghostty"}}},
      {"iTerm2 inline images (TERM_PROGRAM=iTerm.app): the title as PNG",
       {{"TERM_PROGRAM", "iTerm.app"}}},
  };
  long long waitNs = 0;
  bool measured = true;
  for (const Terminal& terminal : terminals) {
    std::vector<Step> steps;
    if (!Measure(editor, terminal.environment, steps, &terminal == terminals ? &waitNs : nullptr)) {
      std::cerr << terminal.name << ": the menu did not appear\n";
      measured = false;
      continue;
    }
    std::printf(
        "%s\n\n| step | bytes sent | lower bound | ratio | cells changed |\n"
        "|---|---:|---:|---:|---:|\n",
        terminal.name);
    double worst = 0;
    for (const Step& step : steps) {
      const std::string cells = step.cells < 0 ? "-" : std::to_string(step.cells);
      std::string bound = "-", ratio = "-";
      if (step.lowerBound > 0) {
        const double r = static_cast<double>(step.bytes) / static_cast<double>(step.lowerBound);
        worst = std::max(worst, r);
        bound = std::to_string(step.lowerBound);
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", r);
        ratio = text;
      } else if (step.cells == 0) {
        bound = "0";
      }
      std::printf("| %s | %zu | %s | %s | %s |\n", step.what, step.bytes, bound.c_str(),
                  ratio.c_str(), cells.c_str());
    }
    std::printf("\nworst ratio: %.2f\n\n", worst);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);

  std::printf(
      "CPU while waiting 5 s for a key (first terminal): %.3f ms (%lld ns); "
      "CPU from the start to the end of the wait: %.3f ms\n",
      waitNs / 1e6, waitNs, totalNs / 1e6);
  return measured ? 0 : 1;
}
