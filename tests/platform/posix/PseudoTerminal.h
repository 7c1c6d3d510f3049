#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace v5::test {

// A pseudo-terminal in raw mode, as the editor sets its terminal: what the controller writes,
// the terminal side reads byte by byte, as keys come from a terminal. Both closed at the end.
struct PseudoTerminal {
  PseudoTerminal() {
    controller = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(controller, 0);
    EXPECT_EQ(::grantpt(controller), 0);
    EXPECT_EQ(::unlockpt(controller), 0);
    const char* name = ::ptsname(controller);
    EXPECT_NE(name, nullptr);
    terminal = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    EXPECT_GE(terminal, 0);
    termios mode{};
    EXPECT_EQ(::tcgetattr(terminal, &mode), 0);
    ::cfmakeraw(&mode);
    EXPECT_EQ(::tcsetattr(terminal, TCSANOW, &mode), 0);
  }
  ~PseudoTerminal() {
    CloseController();
    if (terminal >= 0) ::close(terminal);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The terminal window closed: reads on the terminal side fail from then on.
  void CloseController() {
    if (controller >= 0) ::close(controller);
    controller = -1;
  }

  int controller = -1;
  int terminal = -1;
};

}  // namespace v5::test
