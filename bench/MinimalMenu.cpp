// The baseline for the time to the first frame: the main menu drawn with plain escape
// sequences written by hand, in one write, by a program that does nothing else. It enters the
// alternate screen, clears it black, draws the fourteen texts in their colours, waits for one
// key in raw mode and leaves. Same terminal work as the editor's first menu frame, none of its
// machinery.
#include <termios.h>
#include <unistd.h>

#include <string>

namespace {

struct Line {
  int column, row;
  const char* sgr;
  const char* text;
};

constexpr Line kLines[] = {
    {27, 4, "31;44", "Vornak 5  Character Editor"},
    {18, 5, "93;40", "Rebuilt for today's terminals by the v5editor project"},
    {24, 6, "91;40", "Free software under the MIT licence"},
    {35, 10, "34;47", "Main  Menu"},
    {21, 12, "97;40", "1.  Edit Character"},
    {21, 13, "93;40", "2.  Edit Spells"},
    {21, 14, "95;40", "3.  Edit Equipment"},
    {21, 15, "91;40", "4.  Edit Objects"},
    {21, 16, "96;40", "5.  Edit Reagents/Scrolls/Potions"},
    {21, 17, "92;40", "6.  Edit Miscellaneous"},
    {21, 18, "94;40", "7.  Save Stats"},
    {21, 19, "33;40", "8.  Quit Editor"},
    {21, 20, "35;40", "9.  Reload file"},
    {36, 22, "95;40", "Command:"},
};

}  // namespace

int main() {
  termios saved{};
  const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    ::cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  std::string out = "\x1b[?1049h\x1b[0;40m\x1b[2J";
  for (const Line& line : kLines) {
    out += "\x1b[" + std::to_string(line.row) + ';' + std::to_string(line.column) + 'H';
    out += "\x1b[";
    out += line.sgr;
    out += 'm';
    out += line.text;
  }
  out += "\x1b[22;44H";
  if (::write(STDOUT_FILENO, out.data(), out.size()) < 0) return 1;
  char key = 0;
  const ssize_t n = ::read(STDIN_FILENO, &key, 1);
  const std::string leave = "\x1b[0m\x1b[?1049l";
  if (::write(STDOUT_FILENO, leave.data(), leave.size()) < 0) return 1;
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return n == 1 ? 0 : 1;
}
