/*
 * Runs a program or function in a forked child on a pseudo-terminal and plays the terminal around
 * it, with libvterm keeping the screen. The child's output comes in through Pump alone, which
 * records it in output_, sends the played answers and then feeds the emulator. The waiting methods
 * pump in a loop, so the screen stands still between waits, and the methods that read text,
 * colours or the cursor show it as of the last pump. Rows and columns count from 1 here and from 0
 * in libvterm.
 */
#include "PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "console/Utf8.h"

namespace v5::e2e {
namespace {

// A write may take fewer bytes than offered, so the loop goes on from where it stopped. On an
// error the rest is dropped and the caller is not told.
void WriteBack(const char* bytes, size_t length, int master) {
  while (length > 0) {
    const ssize_t n = ::write(master, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else LANG) is UTF-8: the
// emulator then decodes UTF-8, as a terminal started in that locale would.
bool NamesUtf8Locale(const PtySession::Environment& env) {
  // The first variable with a value decides, even against UTF-8: LC_ALL=C with LANG=C.UTF-8 gives
  // false. An empty value counts as unset.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const auto it = env.find(name);
    if (it == env.end() || it->second.empty()) continue;
    std::string lower;
    for (char c : it->second) {
      // Without hyphens and in lower case, "C.UTF-8" and "en_US.utf8" both contain ".utf8".
      if (c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.find(".utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

PtySession::PtySession(const std::string& program, int columns, int rows,
                       const Environment& environment, const Launch& launch)
    : PtySession(columns, rows, environment, launch, [&program](char** envp) {
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execve(program.c_str(), argv, envp);
      }) {}

// execve does not search PATH, so the command's first element must be a path to the program. The
// lambda is mutable because execve wants pointers it could write through.
PtySession::PtySession(const std::vector<std::string>& command, int columns, int rows,
                       const Environment& environment, const Launch& launch)
    : PtySession(columns, rows, environment, launch,
                 // The arguments are laid out before the terminal's child is made.
                 [argv = ArgumentsOf(command)](char** envp) mutable {
                   ::execve(argv.front(), argv.data(), envp);
                 }) {}

// Calls `run` in the forked child instead of executing a program. _exit skips exit handlers and
// stdio flushing, which belong to the test process the child was copied from, so `run` must flush
// what it prints.
PtySession::PtySession(const std::function<int()>& run, int columns, int rows,
                       const Environment& environment, const Launch& launch)
    : PtySession(columns, rows, environment, launch, [&run](char** envp) {
        ::clearenv();
        // putenv keeps the pointers themselves; the strings live in the delegated constructor's
        // frame, which the child never leaves.
        for (char** variable = envp; *variable != nullptr; ++variable) ::putenv(*variable);
        // Stays the exit code if `run` throws.
        int code = 127;
        try {
          code = run();
        } catch (...) {
        }
        ::_exit(code);
      }) {}

// The other constructors end here and differ only in `child`, which is called in the forked
// process and is not expected to return.
PtySession::PtySession(int columns, int rows, const Environment& environment, const Launch& launch,
                       const std::function<void(char** envp)>& child)
    : kittyKeyboard_(launch.kittyKeyboard),
      statusStrings_(launch.statusStrings),
      playedAnswers_(launch.playedAnswers) {
  // The emulator lacks mode 2026: its "not known" answer gives way to the played one.
  if (launch.synchronizedOutput) {
    // The third string is the start of the emulator's own reply, by which Answer knows it and
    // drops it. The 2 in the played answer says that the mode is known and currently reset.
    playedAnswers_.push_back({"\x1b[?2026$p", "\x1b[?2026;2$y", "\x1b[?2026;"});
  }
  // Built from nothing but PATH and these defaults, so the settings of whoever runs the tests do
  // not reach the program.
  Environment env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  if (const char* path = std::getenv("PATH")) env["PATH"] = path;
  for (const auto& [name, value] : environment) {
    // An empty value takes a variable away: {"LANG", ""} starts the program without LANG.
    if (value.empty())
      env.erase(name);
    else
      env[name] = value;
  }
  std::vector<std::string> strings;
  for (const auto& [name, value] : env) strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // These pointers lead into `strings`, which must not grow or change from here on.
  for (std::string& s : strings) envp.push_back(s.data());
  envp.push_back(nullptr);

  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, NamesUtf8Locale(env));
  screen_ = vterm_obtain_screen(vterm_);
  // Gives the screen a second buffer, so that leaving the alternate screen brings the earlier text
  // back.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(vterm_, Answer, this);
  // Static because libvterm keeps the pointer, not a copy: the table must outlive every session.
  static const VTermScreenCallbacks screenCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp property, VTermValue* value, void* session) {
      return SetProperty(property, value->boolean != 0, session);
    };
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &screenCallbacks, this);

  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // What the child's standard streams hold (the test's own output) must not be written twice.
  std::fflush(nullptr);
  // The child gets the terminal as its controlling terminal and its three standard streams,
  // already at the right size when it first asks.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // Only standard input becomes a pipe; output stays on the terminal. Everything is written
    // before anyone reads, so it must fit the pipe's buffer or the child blocks here. Closing the
    // writing end lets the program see the end of its input.
    if (launch.pipedInput) {
      int input[2];
      if (::pipe(input) != 0) ::_exit(127);
      WriteBack(launch.pipedInput->data(), launch.pipedInput->size(), input[1]);
      ::close(input[1]);
      ::dup2(input[0], STDIN_FILENO);
      ::close(input[0]);
    }
    // Limits are set in the child, so they bind the program and not the tests.
    LimitOpenFiles(launch.openFileLimit);
    if (launch.fileSizeLimit > 0) {
      // Soft and hard limit are the same, so an unprivileged program cannot raise it again.
      const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit),
                         static_cast<rlim_t>(launch.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    child(envp.data());
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  // Once WaitForExit has reaped the child, its pid may belong to another process and must not be
  // killed.
  if (!exited_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  ::close(master_);
  vterm_free(vterm_);
}

void PtySession::Send(std::string_view bytes) {
  WriteBack(bytes.data(), bytes.size(), master_);
}

// Goes to the emulator only: output_ does not record it, and neither the played answers nor the
// filters in Feed see it.
void PtySession::ShowBeforeTheProgram(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

// libvterm calls this while it is being fed.
void PtySession::Answer(const char* bytes, size_t length, void* user) {
  // The emulator's answers to queries go back to the program, as a terminal's would.
  const auto* session = static_cast<const PtySession*>(user);
  const std::string_view answer(bytes, length);
  // Replies to status string requests pass only if the launch asked for them.
  if (!session->statusStrings_ && answer.starts_with("\x1bP1$r")) return;
  for (const PtyLaunch::PlayedAnswer& played : session->playedAnswers_) {
    if (!played.replaces.empty() && answer.starts_with(played.replaces)) return;
  }
  if (session->answersQueries_) WriteBack(bytes, length, session->master_);
}

// `on` has a meaning only for the two properties used here, both of them booleans. Returning 1
// tells libvterm that the change was accepted.
int PtySession::SetProperty(int property, bool on, void* user) {
  auto* session = static_cast<PtySession*>(user);
  if (property == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = on;
  if (property == VTERM_PROP_ALTSCREEN) session->alternateScreen_ = on;
  return 1;
}

void PtySession::Signal(int signo) {
  ::kill(pid_, signo);
}

// Closing this end hangs the terminal up, which the kernel reports to the child's session with
// SIGHUP.
void PtySession::CloseTerminal() {
  ::close(master_);
  master_ = -1;  // poll skips it, so the waits below only wait
}

void PtySession::Resize(int columns, int rows) {
  // The emulator first, so that what the program draws for the new size lands on it.
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// Makes at most one read. False means that the terminal has ended; a timeout or an interrupted
// call returns true, so callers go on waiting. On Linux the read fails with EIO once the child's
// side is closed.
bool PtySession::Pump(std::chrono::milliseconds wait) {
  pollfd fd{master_, POLLIN, 0};
  const int ready = ::poll(&fd, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return true;
  char buffer[8192];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return n < 0 && errno == EINTR;
  // Recorded first, because both players below search output_, where a sequence split between two
  // reads is whole again.
  output_.append(buffer, static_cast<size_t>(n));
  // Before the emulator sees the bytes, so that an answer goes out ahead of the emulator's own
  // answers to the queries that follow it, as a terminal sends them.
  if (kittyKeyboard_) PlayKittyKeyboard();
  PlayAnswers();
  Feed(std::string_view(buffer, static_cast<size_t>(n)));
  return true;
}

// Keeps the stack of keyboard flags a kitty terminal would: `CSI > n u` pushes, `CSI < n u` pops,
// and `CSI ? u` is answered with kittyFlags().
void PtySession::PlayKittyKeyboard() {
  for (;;) {
    const size_t start = output_.find("\x1b[", kittyScanned_);
    if (start == std::string::npos) {
      // The last two bytes are searched again in case an introducer was cut in half. A complete
      // sequence has at least three, so none is handled twice.
      kittyScanned_ = output_.size() > 2 ? output_.size() - 2 : 0;
      return;
    }
    size_t end = start + 2;
    while (end < output_.size() && output_[end] >= 0x20 && output_[end] <= 0x3F) ++end;
    if (end == output_.size()) {  // the rest of it is still to come
      kittyScanned_ = start;
      return;
    }
    kittyScanned_ = end + 1;
    if (output_[end] != 'u') continue;
    const std::string parameters = output_.substr(start + 2, end - start - 2);
    if (parameters == "?") {
      const std::string answer = "\x1b[?" + std::to_string(kittyFlags()) + "u";
      if (answersQueries_) WriteBack(answer.data(), answer.size(), master_);
    } else if (!parameters.empty() && parameters[0] == '>') {
      // A push without a number pushes 0; a pop without one, below, takes one entry.
      kittyStack_.push_back(parameters.size() > 1 ? std::atoi(parameters.c_str() + 1) : 0);
    } else if (!parameters.empty() && parameters[0] == '<') {
      const int count = parameters.size() > 1 ? std::atoi(parameters.c_str() + 1) : 1;
      for (int i = 0; i < count && !kittyStack_.empty(); ++i) kittyStack_.pop_back();
    }
  }
}

void PtySession::PlayAnswers() {
  // One search position for each played answer, starting at 0.
  playedScanned_.resize(playedAnswers_.size(), 0);
  // The questions in the order they were asked, each answered once for each time it was.
  std::vector<std::pair<size_t, const PtyLaunch::PlayedAnswer*>> asked;
  for (size_t i = 0; i < playedAnswers_.size(); ++i) {
    const std::string& question = playedAnswers_[i].question;
    size_t& scanned = playedScanned_[i];
    for (size_t at; (at = output_.find(question, scanned)) != std::string::npos;) {
      asked.emplace_back(at, &playedAnswers_[i]);
      scanned = at + question.size();
    }
    // A question cut short by the read is looked at again with its rest.
    if (output_.size() >= question.size()) {
      // For a question of 9 bytes and 100 bytes of output the next search starts at 92, so the
      // last 8 bytes are seen again. The maximum keeps it from going back into a question already
      // found.
      scanned = std::max(scanned, output_.size() - question.size() + 1);
    }
  }
  // Sorts by position in the output, since the loop above gathered them question by question.
  std::sort(asked.begin(), asked.end());
  for (const auto& [at, played] : asked) {
    // The search has moved on even when answers are off, so these questions are not answered
    // later.
    if (answersQueries_) WriteBack(played->answer.data(), played->answer.size(), master_);
  }
}

// Passes output to the emulator, changed to imitate terminals that erase in the default colour or
// have no alternate screen. With neither option the bytes go through untouched.
void PtySession::Feed(std::string_view bytes) {
  if (!eraseInDefaultColour_ && !ignoreAlternateScreen_) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    return;
  }
  // A sequence cut off by the last read is put in front of its rest.
  const std::string text = unfinishedSequence_ + std::string(bytes);
  unfinishedSequence_.clear();
  size_t plain = 0;  // the start of what is passed on as it is
  auto pass = [&](size_t end) {
    vterm_input_write(vterm_, text.data() + plain, end - plain);
    plain = end;
  };
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\x1b') continue;
    // An escape as the very last byte is not skipped: it may yet begin a control sequence, so it
    // is held back below.
    if (at + 1 < text.size() && text[at + 1] != '[') continue;
    size_t end = at + 2;  // the control sequence's final byte
    while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) ++end;
    if (end >= text.size()) {
      pass(at);
      unfinishedSequence_ = text.substr(at);
      return;
    }
    const std::string parameters = text.substr(at + 2, end - at - 2);
    const char final = text[end];
    const bool screenSwitch =
        (final == 'h' || final == 'l') &&
        (parameters == "?1049" || parameters == "?1047" || parameters == "?47");
    const bool erase = final == 'J' || final == 'K' || final == 'X';
    if (ignoreAlternateScreen_ && screenSwitch) {
      pass(at);
      // Moves past the sequence without passing it on, so the emulator stays on its current
      // screen.
      plain = end + 1;
    } else if (eraseInDefaultColour_ && erase) {
      pass(at);
      // The text before the erase must already be in the emulator, or this would read an outdated
      // pen. With a blue pen, `CSI 44m CSI K` arrives as `CSI 44m`, `CSI 49m`, `CSI K`, `CSI
      // 48;5;4m`.
      const std::string background = PenBackground();
      vterm_input_write(vterm_, "\x1b[49m", 5);
      pass(end + 1);
      vterm_input_write(vterm_, background.data(), background.size());
    }
    at = end;
  }
  pass(text.size());
}

// Returns the sequence that sets the pen's present background again. The default is tested first
// because libvterm marks it with a flag beside the indexed or RGB kind.
std::string PtySession::PenBackground() const {
  VTermValue value{};
  vterm_state_get_penattr(vterm_obtain_state(vterm_), VTERM_ATTR_BACKGROUND, &value);
  const VTermColor& colour = value.color;
  if (VTERM_COLOR_IS_DEFAULT_BG(&colour)) return "\x1b[49m";
  if (VTERM_COLOR_IS_INDEXED(&colour))
    return "\x1b[48;5;" + std::to_string(colour.indexed.idx) + "m";
  return "\x1b[48;2;" + std::to_string(colour.rgb.red) + ';' + std::to_string(colour.rgb.green) +
         ';' + std::to_string(colour.rgb.blue) + 'm';
}

// The condition is tested before any pumping, so one that already holds returns at once, and once
// more when the terminal ends, as it cannot change after that.
bool PtySession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    if (!Pump(std::chrono::milliseconds(20))) return done();
  }
  return true;
}

bool PtySession::WaitForText(int row, int column, std::string_view text,
                             std::chrono::milliseconds timeout) {
  int cells = 0;  // one per character of the UTF-8 text
  for (char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return WaitUntil([&] { return Text(row, column, cells) == text; }, timeout);
}

// Returns after `quiet` without new bytes, when the terminal ends, or after 10 seconds for a
// program that never stops drawing. The caller is not told which.
void PtySession::WaitForQuiet(std::chrono::milliseconds quiet) {
  size_t seen = output_.size();
  auto since = std::chrono::steady_clock::now();
  const auto until = since + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    if (!Pump(std::chrono::milliseconds(20))) return;
    if (output_.size() != seen) {
      seen = output_.size();
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= quiet) {
      return;
    }
  }
}

// Returns -1 on a timeout, after which it can be called again; once the program has exited, the
// stored code is returned.
int PtySession::WaitForExit(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!exited_) {
    // Output must be read while waiting: a program blocked on a full pseudo-terminal would never
    // exit.
    Pump(std::chrono::milliseconds(20));
    int status = 0;
    rusage usage{};
    // wait4 also reports the processor time of this one child.
    if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
      exited_ = true;
      // A program killed by SIGKILL, signal 9, gives 137.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      cpuTime_ = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
      break;
    }
    if (std::chrono::steady_clock::now() >= until) return -1;
  }
  // What the program wrote last may still be waiting in the pseudo-terminal.
  for (;;) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, 50) <= 0 || !Pump(std::chrono::milliseconds(0))) break;
  }
  return exitCode_;
}

std::chrono::microseconds PtySession::cpuTime() const {
  return cpuTime_;
}

// For a program still running, where cpuTime() is filled in only by WaitForExit. The file's first
// number is nanoseconds on the processor; if it cannot be read the result is 0.
std::chrono::microseconds PtySession::CpuTimeSoFar() const {
  std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
  long long nanoseconds = 0;
  schedstat >> nanoseconds;
  return std::chrono::microseconds(nanoseconds / 1000);
}

std::string PtySession::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell);
    // A cell never written holds 0 and is read as a space. Only a cell's first code point is
    // taken, so combining marks are left out.
    AppendUtf8(text, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
  }
  return text;
}

std::string PtySession::Row(int row) const {
  int rows = 0, columns = 0;
  // Asked of the emulator each time, so the width follows Resize.
  vterm_get_size(vterm_, &rows, &columns);
  return Text(row, 1, columns);
}

// Rows are searched one at a time: text that wraps onto the next row is not found.
bool PtySession::ScreenContains(std::string_view text) const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  for (int row = 1; row <= rows; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

namespace {

// -1 is the default colour, -2 a direct RGB colour, anything else a palette index.
int ColourIndex(const VTermColor& colour, bool isDefault) {
  if (isDefault) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return static_cast<int>(colour.indexed.idx);
  return -2;
}

// Red 0x12, green 0x34 and blue 0x56 give 0x123456. Other kinds of colour give 0, as RGB black
// does; only the index of -2 tells them apart.
uint32_t ColourRgb(const VTermColor& colour) {
  if (!VTERM_COLOR_IS_RGB(&colour)) return 0;
  return (uint32_t{colour.rgb.red} << 16) | (uint32_t{colour.rgb.green} << 8) | colour.rgb.blue;
}

}  // namespace

PtySession::CellLook PtySession::Look(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  CellLook look;
  look.fgIndex = ColourIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  look.bgIndex = ColourIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  look.fgRgb = ColourRgb(cell.fg);
  look.bgRgb = ColourRgb(cell.bg);
  look.bold = cell.attrs.bold;
  look.blink = cell.attrs.blink;
  look.reverse = cell.attrs.reverse;
  // libvterm stores a style of underline, not a flag; each style counts.
  look.underline = cell.attrs.underline != 0;
  return look;
}

// The look that text printed next would have, whatever the cells on the screen show.
PtySession::CellLook PtySession::PenLook() const {
  VTermState* state = vterm_obtain_state(vterm_);
  auto value = [state](VTermAttr attr) {
    VTermValue v{};
    vterm_state_get_penattr(state, attr, &v);
    return v;
  };
  CellLook look;
  const VTermColor fg = value(VTERM_ATTR_FOREGROUND).color;
  const VTermColor bg = value(VTERM_ATTR_BACKGROUND).color;
  look.fgIndex = ColourIndex(fg, VTERM_COLOR_IS_DEFAULT_FG(&fg));
  look.bgIndex = ColourIndex(bg, VTERM_COLOR_IS_DEFAULT_BG(&bg));
  look.fgRgb = ColourRgb(fg);
  look.bgRgb = ColourRgb(bg);
  look.bold = value(VTERM_ATTR_BOLD).boolean;
  look.blink = value(VTERM_ATTR_BLINK).boolean;
  look.reverse = value(VTERM_ATTR_REVERSE).boolean;
  look.underline = value(VTERM_ATTR_UNDERLINE).number != 0;
  return look;
}

// Column first, then row: the opposite order to Text and Look.
std::pair<int, int> PtySession::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.col + 1, pos.row + 1};
}

// Takes what the program has left unread out of the terminal's input, so a second call does not
// return it again. It leaves the terminal in raw mode, so TerminalSettingsRestored must be asked
// before it. Failure to open the terminal looks the same as no input.
std::string PtySession::PendingInput() {
  const char* name = ::ptsname(master_);
  if (name == nullptr) return "";
  // O_NOCTTY keeps the test process from acquiring this as its controlling terminal; O_NONBLOCK
  // ends the read loop when nothing is left instead of waiting.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) return "";
  // In raw mode every byte can be read, not only whole lines.
  termios settings{};
  ::tcgetattr(slave, &settings);
  ::cfmakeraw(&settings);
  ::tcsetattr(slave, TCSANOW, &settings);
  std::string pending;
  char buffer[256];
  for (ssize_t n; (n = ::read(slave, buffer, sizeof buffer)) > 0;) pending.append(buffer, n);
  ::close(slave);
  return pending;
}

// On Linux the master end reports the settings of the program's side. The flags tested are those
// that raw mode clears; after CloseTerminal the query fails and the result is false.
bool PtySession::TerminalSettingsRestored() const {
  termios settings{};
  if (::tcgetattr(master_, &settings) != 0) return false;
  return (settings.c_lflag & ECHO) && (settings.c_lflag & ICANON) && (settings.c_lflag & ISIG) &&
         (settings.c_iflag & IXON) && (settings.c_iflag & ICRNL);
}

}  // namespace v5::e2e
