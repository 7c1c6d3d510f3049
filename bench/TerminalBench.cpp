// How much the editor sends to the terminal and how much CPU it takes while it waits: the
// editor in a pseudo-terminal behind libvterm, for the first menu frame, a redraw after an
// invalid key, a change of screen and a change of character, and a 5 s wait for a key.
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
      cells.push_back(text + '/' + (blank ? "" : std::to_string(look.fgIndex)) + '/' +
                      std::to_string(look.bgIndex) + '/' +
                      (blank ? "" : std::to_string(look.blink)));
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

struct Step {
  const char* what;
  size_t bytes;
  int cells;
};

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
    std::vector<char> picture(16384, 0);
    std::ofstream(directory / "v5editor.dat", std::ios::binary)
        .write(picture.data(), picture.size());
  }
  std::filesystem::current_path(directory);

  std::vector<Step> steps;
  long long waitNs = 0;
  {
    PtySession session(editor, 80, 25);
    auto menuShown = [&] { return session.Text(10, 35, 10) == "Main  Menu"; };
    session.WaitForQuiet();
    if (!menuShown()) session.Send(" ");  // a title picture waits for one key first
    size_t mark = 0;
    Snapshot before(80 * 25, " //-1/");
    if (!session.WaitUntil(menuShown)) {
      std::cerr << "the menu did not appear\n";
      return 1;
    }
    session.WaitForQuiet();
    auto record = [&](const char* what) {
      session.WaitForQuiet();
      const Snapshot now = Take(session);
      steps.push_back({what, session.output().size() - mark, Changed(before, now)});
      before = now;
      mark = session.output().size();
    };
    record("first menu frame (from start)");
    session.Send("x");
    record("redraw after an invalid key");
    session.Send("1");
    record("menu to character screen");
    session.Send("\x1b[C");
    record("next character (Right)");
    session.Send("q");
    record("character screen back to menu");

    const long long start = CpuNanoseconds(session.pid());
    std::this_thread::sleep_for(5s);
    waitNs = CpuNanoseconds(session.pid()) - start;
    session.Send("8");
    session.WaitForExit();
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);

  std::printf("| step | bytes sent | cells changed |\n|---|---:|---:|\n");
  for (const Step& step : steps)
    std::printf("| %s | %zu | %d |\n", step.what, step.bytes, step.cells);
  std::printf("\nCPU while waiting 5 s for a key: %.3f ms (%lld ns)\n", waitNs / 1e6, waitNs);
  return 0;
}
