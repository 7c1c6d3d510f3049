#pragma once

#include <string>

namespace v5 {

// The terminal's settings while the program runs: raw mode (no echo, no line editing, no flow
// control, and no signals from the keyboard unless asked to keep them), plus the bytes that
// undo what the front end switched on. Only one terminal is held at a time.

// Saves the settings of fd and puts it into raw mode. `undo` is written by RestoreTerminal.
// Returns false when fd's settings cannot be read (not a terminal).
bool EnterRawMode(int fd, bool keepKeyboardSignals, const std::string& undo);
// What RestoreTerminal writes from now on, once the front end has switched on more.
void SetUndoBytes(const std::string& undo);
// Puts fd into raw mode again with the settings saved at EnterRawMode, after the terminal was
// handed back (a stop) or changed behind the program's back.
void ReenterRawMode();
// Writes the undo bytes (unless the terminal has gone away), gives the terminal its saved
// settings back and throws away what was typed and never read, which the shell would otherwise
// take as its next command. Idempotent and async-signal-safe: every way out ends up here.
void RestoreTerminal();
// The same for a stop, after which the program takes the terminal again: keys typed ahead stay.
void RestoreTerminalForStop();
// From now on RestoreTerminal writes nothing: the terminal has hung up.
void ForgetTerminalOutput();
bool TerminalHeld();

}  // namespace v5
