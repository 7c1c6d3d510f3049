#pragma once

#include <windows.h>

namespace v5 {

// The break of a Windows console program: Ctrl-Break, a Ctrl-C that arrives as a control
// event (sent by another program, or by Wine for a Ctrl-C typed into its terminal; typed into a
// Windows console it is an ordinary key), and the console window being closed. The handler
// runs on a thread of its own: it sets the flag and wakes the waits through the event. One
// watch exists at a time.
class ConsoleBreakWatch {
 public:
  ConsoleBreakWatch();
  ~ConsoleBreakWatch();
  ConsoleBreakWatch(const ConsoleBreakWatch&) = delete;
  ConsoleBreakWatch& operator=(const ConsoleBreakWatch&) = delete;

  // Signalled from the first break on.
  HANDLE event() const;
  static bool Requested();
  // The break from a key record (Ctrl-Break in a console window), as though its control event
  // had come.
  static void Request();
  // Closing the window ends the process as soon as its handler returns: the handler waits
  // until the program has given the console back and is about to end.
  static void ConsoleGivenBack();
};

}  // namespace v5
