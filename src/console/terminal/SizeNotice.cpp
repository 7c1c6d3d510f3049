/*
 * Builds the notice in two passes: the message is wrapped greedily at spaces, then each line is
 * placed by its own cursor move, cut to the terminal's width and height.
 */
#include "console/terminal/SizeNotice.h"

#include <sstream>
#include <vector>

namespace v5 {

std::string RenderSizeNotice(int columns, int rows) {
  const std::string message = "The editor needs a terminal of 80 x 25 characters. This one is " +
                              std::to_string(columns) + " x " + std::to_string(rows) +
                              ". Please make it larger.";
  std::vector<std::string> lines(1);
  std::istringstream words(message);
  for (std::string word; words >> word;) {
    std::string& line = lines.back();
    if (line.empty())
      line = word;
    else if (static_cast<int>(line.size() + 1 + word.size()) <= columns)
      line += ' ' + word;
    else
      lines.push_back(word);
  }
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  // With 10 columns "The editor" just fits, while "characters." takes its own line and loses its
  // full stop.
  const int width = columns > 0 ? columns : 1;
  int row = 1;
  for (const std::string& line : lines) {
    if (rows > 0 && row > rows) break;
    out += "\x1b[" + std::to_string(row) + "H" + line.substr(0, static_cast<size_t>(width));
    ++row;
  }
  return out;
}

}  // namespace v5
