// How much the editor sends to the terminal and how much CPU it takes while it waits: the
// editor in a pseudo-terminal behind libvterm, for the title picture (in symbols, kitty's and
// iTerm2's images), the first menu frame, a redraw after an invalid key, a change of screen
// and a change of character, and a 5 s wait for a key.
//
//   v5bench-terminal [path to v5editor]   (run it anywhere; it makes its own game directory)

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "PtySession.h"

namespace {

using namespace std::chrono_literals;
using v5::e2e::PtySession;

// The emulated screen's characters and looks, to count the cells a step changed.
using Snapshot = std::vector<std::string>;

Snapshot Take(const PtySession& session) {
  Snapshot cells;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const PtySession::CellLook look = session.Look(row, column);
      const std::string text = session.Text(row, column, 1);
      // A blank looks the same whatever its foreground.
      const bool blank = text == " " || text == "\u00a0";
      std::string cell = text + '/' + std::to_string(look.bgIndex) + '/' +
                         std::to_string(look.bgRgb) + '/' + std::to_string(look.reverse);
      if (!blank) {
        cell += '/' + std::to_string(look.fgIndex) + '/' + std::to_string(look.fgRgb) + '/' +
                std::to_string(look.bold) + '/' + std::to_string(look.blink);
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

int Changed(const Snapshot& a, const Snapshot& b) {
  int changed = 0;
  for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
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
  int cells;
};

// One run of the editor in the terminal the environment describes; false when it failed.
bool Measure(const std::string& editor, const PtySession::Environment& environment,
             std::vector<Step>& steps, long long* waitNs) {
  PtySession session(editor, 80, 25, environment);
  auto menuShown = [&] { return session.Text(10, 35, 10) == "Main  Menu"; };
  session.WaitForQuiet();
  size_t mark = 0;
  Snapshot before(80 * 25, " /-1/0/0");
  if (!menuShown()) {  // a title picture, which waits for one key
    steps.push_back({"title picture (from start)", session.output().size(), -1});
    mark = session.output().size();
    before = Take(session);
    session.Send(" ");
  }
  if (!session.WaitUntil(menuShown)) return false;
  auto record = [&](const char* what) {
    session.WaitForQuiet();
    const Snapshot now = Take(session);
    steps.push_back({what, session.output().size() - mark, Changed(before, now)});
    before = now;
    mark = session.output().size();
  };
  record(mark == 0 ? "first menu frame (from start)" : "first menu frame (after the title)");
  session.Send("x");
  record("redraw after an invalid key");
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
    std::printf("%s\n\n| step | bytes sent | cells changed |\n|---|---:|---:|\n", terminal.name);
    for (const Step& step : steps) {
      const std::string cells = step.cells < 0 ? "-" : std::to_string(step.cells);
      std::printf("| %s | %zu | %s |\n", step.what, step.bytes, cells.c_str());
    }
    std::printf("\n");
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);

  std::printf(
      "CPU while waiting 5 s for a key (first terminal): %.3f ms (%lld ns); "
      "CPU from the start to the end of the wait: %.3f ms\n",
      waitNs / 1e6, waitNs, totalNs / 1e6);
  return measured ? 0 : 1;
}
