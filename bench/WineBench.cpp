// The Windows build's editor under Wine beside the Linux build's, both in an 80 x 25
// pseudo-terminal behind libvterm: for a few single steps, the time from the key to the first
// byte on the terminal and to the step's last byte, the bytes the terminal got, and the write
// calls of the editor's process (under Wine these are its calls to the Wine server: one for
// each console call, such as the one WriteConsoleOutputW of a frame). Then the CPU and the
// wake-ups while each waits 3 s for a key, on the menu and with the notice of a window too
// small. Medians of the runs. Figures only, no verdict.
//
//   v5bench-wine [runs]   (run it anywhere; it makes its own game directory)

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "PtySession.h"
#include "console/vt/SizeNotice.h"

namespace {

using namespace std::chrono_literals;
using v5::bench::Figures;
using v5::bench::Median;
using v5::bench::Milliseconds;
using v5::bench::ProcessFigures;
using v5::e2e::PtySession;
using Clock = std::chrono::steady_clock;

const std::string kLinuxEditor = V5EDITOR_PATH;
const std::string kWindowsBuild = V5_WINDOWS_BUILD;
const std::string kWine = V5_WINE;

struct Program {
  const char* name;
  std::vector<std::string> command;
  PtySession::Environment environment;
};

struct StepFigures {
  std::vector<double> firstByteMs, lastByteMs, bytes, writes;
};

// Sends a key and reads until the screen shows `done` and nothing has come for a while; the
// times count only where something came.
bool Step(PtySession& session, const std::string& key, const std::function<bool()>& done,
          StepFigures& figures) {
  const size_t mark = session.output().size();
  const long long writes = Figures(session.pid()).writes;
  const Clock::time_point sent = Clock::now();
  session.Send(key);
  std::optional<Clock::time_point> first;
  Clock::time_point last = sent;
  size_t seen = mark;
  const bool shown = session.WaitUntil(
      [&] {
        const Clock::time_point now = Clock::now();
        if (session.output().size() != seen) {
          seen = session.output().size();
          last = now;
          if (!first) first = now;
        }
        // A step that changes nothing on the screen may send nothing at all.
        return done() && now - last >= 300ms;
      },
      20s);
  if (!shown) return false;
  if (first) {
    figures.firstByteMs.push_back(Milliseconds(*first - sent));
    figures.lastByteMs.push_back(Milliseconds(last - sent));
  }
  figures.bytes.push_back(static_cast<double>(session.output().size() - mark));
  figures.writes.push_back(static_cast<double>(Figures(session.pid()).writes - writes));
  return true;
}

struct ProgramFigures {
  std::map<std::string, StepFigures> steps;
  std::vector<double> waitCpuMs, waitRuns;
  std::vector<double> noticeCpuMs, noticeRuns;  // the same with the notice of a small window
};

void MeasureWait(pid_t pid, std::vector<double>& cpuMs, std::vector<double>& runs) {
  const ProcessFigures before = Figures(pid);
  std::this_thread::sleep_for(3s);
  const ProcessFigures after = Figures(pid);
  cpuMs.push_back(static_cast<double>(after.cpuNs - before.cpuNs) / 1e6);
  runs.push_back(static_cast<double>(after.runs - before.runs));
}

// A terminal of 60 x 20: the notice asks for more room, and the program waits.
bool RunSmall(const Program& program, ProgramFigures& figures) {
  PtySession session(program.command, 60, 20, program.environment);
  const std::string notice = v5::SizeNoticeLines(60, 20).front();
  if (!session.WaitUntil([&] { return session.ScreenContains(notice); }, 60s)) return false;
  session.WaitForQuiet();
  MeasureWait(session.pid(), figures.noticeCpuMs, figures.noticeRuns);
  session.Signal(SIGKILL);
  session.WaitForExit(5s);
  return true;
}

const char* kSteps[] = {"first menu frame (key on the title picture)", "redraw after x at the menu",
                        "whole spells screen (2)", "one bar move (Down)", "one digit echoed (4)"};

bool Run(const Program& program, ProgramFigures& figures) {
  PtySession session(program.command, 80, 25, program.environment);
  const bool pictureShown = session.WaitUntil(
      [&] { return session.Row(13).find_first_not_of(' ') != std::string::npos; }, 60s);
  if (!pictureShown) return false;
  session.WaitForQuiet();
  auto menu = [&] { return session.Text(10, 35, 10) == "Main  Menu"; };
  auto spells = [&] { return session.Text(1, 30, 12) == "Spells  List"; };
  auto any = [] { return true; };
  bool ok = Step(session, " ", menu, figures.steps[kSteps[0]]) &&
            Step(session, "x", menu, figures.steps[kSteps[1]]) &&
            Step(session, "2", spells, figures.steps[kSteps[2]]);
  if (!ok) return false;
  session.Send("\x1b[B");  // the bar is painted at the next key: this one only starts it
  session.WaitForQuiet();
  ok = Step(session, "\x1b[B", any, figures.steps[kSteps[3]]);
  session.Send("\r");
  session.WaitUntil([&] { return session.Row(23).find("do you want?") != std::string::npos; });
  session.WaitForQuiet();
  ok = ok && Step(session, "4", any, figures.steps[kSteps[4]]);

  MeasureWait(session.pid(), figures.waitCpuMs, figures.waitRuns);
  session.Signal(SIGKILL);
  session.WaitForExit(5s);
  return ok;
}

std::filesystem::path MakeGameDirectory() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("v5bench-wine." + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  std::vector<char> save(4192);
  for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>((i * 37 + 11) % 256);
  for (int c = 0; c < 16; ++c) std::copy_n("Somebody", 8, save.begin() + 32 * c + 2);
  std::ofstream(directory / "saved.gam", std::ios::binary).write(save.data(), save.size());
  std::vector<char> picture(16384);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 13 % 256);
  std::ofstream(directory / "v5editor.dat", std::ios::binary).write(picture.data(), picture.size());
  return directory;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path directory = MakeGameDirectory();
  std::filesystem::current_path(directory);
  PtySession::Environment wine = {{"WINEPREFIX", kWindowsBuild + "/wine-prefix"},
                                  {"WINEDEBUG", "-all"}};
  if (const char* home = std::getenv("HOME")) wine["HOME"] = home;
  const Program programs[] = {
      {"Linux", {kLinuxEditor}, {}},
      {"Windows under Wine", {kWine, kWindowsBuild + "/v5editor.exe"}, wine},
  };
  std::map<std::string, ProgramFigures> figures;
  for (int run = 0; run < runs; ++run) {
    for (const Program& program : programs) {
      if (!Run(program, figures[program.name]) || !RunSmall(program, figures[program.name])) {
        std::fprintf(stderr, "v5bench-wine: a run of the %s build failed\n", program.name);
      }
    }
  }
  std::filesystem::current_path(directory.parent_path());
  std::filesystem::remove_all(directory);

  std::printf("Key press to screen, %d runs (medians); write calls: of the editor's process\n\n",
              runs);
  std::printf(
      "| step | build | key to first byte (ms) | key to last byte (ms) | bytes | write "
      "calls |\n|---|---|---|---|---|---|\n");
  for (const char* step : kSteps) {
    for (const Program& program : programs) {
      const StepFigures& f = figures[program.name].steps[step];
      std::printf("| %s | %s | %.1f | %.1f | %.0f | %.0f |\n", step, program.name,
                  Median(f.firstByteMs), Median(f.lastByteMs), Median(f.bytes), Median(f.writes));
    }
  }
  std::printf(
      "\n| waiting 3 s for a key | CPU (ms) | wake-ups | with the notice of a 60 x 20 "
      "window: CPU (ms) | wake-ups |\n|---|---|---|---|---|\n");
  for (const Program& program : programs) {
    const ProgramFigures& f = figures[program.name];
    std::printf("| %s | %.1f | %.0f | %.1f | %.0f |\n", program.name, Median(f.waitCpuMs),
                Median(f.waitRuns), Median(f.noticeCpuMs), Median(f.noticeRuns));
  }
  return 0;
}
