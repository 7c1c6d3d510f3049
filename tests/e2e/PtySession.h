#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace v5::e2e {

// How the program is started, beyond its terminal.
struct PtyLaunch {
  // Standard input is a pipe holding these bytes (and then its end), not the terminal.
  std::optional<std::string> pipedInput;
  // At most this many open files (RLIMIT_NOFILE); 0 leaves the limit as it is.
  int openFileLimit = 0;
  // The terminal speaks the kitty keyboard protocol: it answers the query ESC [ ? u with
  // the flags in force and keeps the stack that ESC [ > flags u pushes and ESC [ < u pops.
  bool kittyKeyboard = false;
  // The terminal draws frames in one synchronized update: asked with DECRQM for mode 2026, it
  // answers that it has the mode.
  bool synchronizedOutput = false;
  // Files of at most this many bytes (RLIMIT_FSIZE); 0 leaves the limit as it is.
  long fileSizeLimit = 0;
  // The emulator answers DECRQSS, the question which SGR is in force, keeping 256 and 24-bit
  // colours. Without this its answers are dropped, as by the many terminals that do not answer.
  bool statusStrings = false;
  // Questions the terminal answers as given: each time the program's output holds `question`,
  // `answer` goes back, ahead of the emulator's answers to what follows; the emulator's own
  // answers that start with `replaces` (where not empty) are dropped.
  struct PlayedAnswer {
    std::string question, answer, replaces;
  };
  std::vector<PlayedAnswer> playedAnswers;
};

// The editor program running in a pseudo-terminal, its output fed to a terminal emulator
// (libvterm) that keeps the emulated screen, both the alternate and the normal one.
class PtySession {
 public:
  using Environment = std::map<std::string, std::string>;
  using Launch = PtyLaunch;

  // Starts `program` in the current directory on a terminal of that size. The environment
  // starts from TERM=xterm-256color, LANG=C.UTF-8 and nothing else; `environment` adds to it
  // or, with an empty value, removes. The emulator decodes UTF-8 where the environment's
  // locale is UTF-8, else it takes every byte as one character.
  PtySession(const std::string& program, int columns, int rows, const Environment& environment = {},
             const Launch& launch = {});
  // The same with a function of this program in place of a program file: it runs in a child
  // process on the terminal, and what it returns is the exit code.
  PtySession(const std::function<int()>& run, int columns, int rows,
             const Environment& environment = {}, const Launch& launch = {});
  // The same with arguments: `command` is the program's file and what follows it.
  PtySession(const std::vector<std::string>& command, int columns, int rows,
             const Environment& environment = {}, const Launch& launch = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(std::string_view bytes);
  // Puts the bytes on the emulated screen as though the terminal had shown them before the
  // program started: called before anything is read of the program's output.
  void ShowBeforeTheProgram(std::string_view bytes);
  // From now on the emulator's answers to queries are dropped, as by a terminal that never
  // answers.
  void IgnoreQueries() { answersQueries_ = false; }
  // From now on the emulator plays a terminal without background-colour erase: what it
  // erases (ED, EL, ECH) takes its default background, not the one in force.
  void EraseInDefaultColour() { eraseInDefaultColour_ = true; }
  // From now on the emulator ignores the switches to and from the alternate screen (1049, 1047
  // and 47), as GNU screen does by default: the program draws on the normal screen, and the
  // cursor stays where it was left.
  void IgnoreAlternateScreen() { ignoreAlternateScreen_ = true; }
  void Signal(int signo);
  // Closes the terminal's master side, as a terminal window that is closed or an ssh link
  // that drops: the program gets SIGHUP and its terminal reads fail. Nothing is read after.
  void CloseTerminal();
  // Changes the terminal's size, as a user dragging the window would.
  void Resize(int columns, int rows);

  // Reads the program's output into the emulator until `done` holds or the time is up.
  bool WaitUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForText(int row, int column, std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads output until the program has written nothing for `quiet`.
  void WaitForQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(300));
  // Reads the rest of the output and returns the exit code (128 + signal when killed), or -1
  // when the program did not end in time.
  int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The CPU time (user and system) the program used in all, known once it has exited.
  std::chrono::microseconds cpuTime() const;
  // The CPU time it has used so far, while it runs.
  std::chrono::microseconds CpuTimeSoFar() const;

  // The emulated screen, rows and columns numbered from 1.
  std::string Text(int row, int column, int length) const;
  std::string Row(int row) const;
  bool ScreenContains(std::string_view text) const;
  struct CellLook {
    int fgIndex = -1, bgIndex = -1;  // -1: the terminal's default colour, -2: a 24-bit colour
    uint32_t fgRgb = 0, bgRgb = 0;
    bool bold = false, blink = false, reverse = false, underline = false;
  };
  CellLook Look(int row, int column) const;
  // The look the emulator gives what is written next (the SGR in force).
  CellLook PenLook() const;
  std::pair<int, int> Cursor() const;  // column, row
  // Whether the program's sequences left the cursor shown and the alternate screen in view.
  bool CursorVisible() const { return cursorVisible_; }
  bool AlternateScreenShown() const { return alternateScreen_; }
  // Whether the terminal has its usual settings again: echo, lines, keyboard signals, flow
  // control.
  bool TerminalSettingsRestored() const;
  // What was typed and is still waiting in the terminal for a program to read it, as the
  // shell would get it after the program ended. Leaves the terminal in raw mode.
  std::string PendingInput();
  // The kitty keyboard flags in force (with Launch::kittyKeyboard): 0 once every push has been
  // popped.
  int kittyFlags() const { return kittyStack_.empty() ? 0 : kittyStack_.back(); }

  // Every byte the program has written so far.
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }

 private:
  PtySession(int columns, int rows, const Environment& environment, const Launch& launch,
             const std::function<void(char** envp)>& child);
  // One read of the program's output, waiting at most `wait`; false at its end.
  bool Pump(std::chrono::milliseconds wait);
  // Acts on the kitty keyboard protocol's sequences in the output not yet looked at.
  void PlayKittyKeyboard();
  // Answers the played questions in the output not yet looked at.
  void PlayAnswers();
  // Hands the output to the emulator, through the emulations asked for above.
  void Feed(std::string_view bytes);
  // The SGR that selects the background the emulator's pen has now.
  std::string PenBackground() const;
  // The emulator's callback for what it sends back: the answers to queries.
  static void Answer(const char* bytes, size_t length, void* session);
  // The emulator's callback for the terminal's settings that the program's sequences change.
  static int SetProperty(int property, bool on, void* session);

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
  std::chrono::microseconds cpuTime_{0};
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  bool answersQueries_ = true;
  bool kittyKeyboard_ = false;
  size_t kittyScanned_ = 0;
  std::vector<int> kittyStack_;
  bool statusStrings_ = false;
  std::vector<PtyLaunch::PlayedAnswer> playedAnswers_;
  std::vector<size_t> playedScanned_;  // for each played question
  bool eraseInDefaultColour_ = false;
  bool ignoreAlternateScreen_ = false;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  std::string unfinishedSequence_;  // a control sequence that the last read cut short
};

}  // namespace v5::e2e
