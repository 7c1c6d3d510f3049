#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/Picture.h"

namespace v5 {

// What the web page does for the program: the terminal widget, the picture canvas over it, the
// keyboard and the clock of the page's event loop. The calls that wait return once the page has
// something (they are awaits on the page's side).
class PageHost {
 public:
  virtual ~PageHost() = default;
  // Bytes for the terminal widget: text in UTF-8 and escape sequences.
  virtual void WriteToTerminal(std::string_view bytes) = 0;
  // Paints the picture over the terminal until HidePicture.
  virtual void ShowPicture(const Picture& picture) = 0;
  virtual void HidePicture() = 0;
  // The next piece of input from the terminal, in UTF-8: what one key press or one paste sent,
  // always complete.
  virtual std::string WaitInput() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // Forgets the input that arrived and was not yet taken.
  virtual void DiscardInput() = 0;
};

// How a transfer between the page and the user's files ended.
enum class TransferStatus : int {
  kDone = 0,
  kNotFound = 1,    // no such file (or no such folder any more)
  kNotAllowed = 2,  // the user or the browser refused access
  kNoSpace = 3,     // the storage is full
  kFailed = 4,      // any other failure
};

// The user's own files, reached through the page: a folder the user opened, or a file the user
// picked whose saved form goes out as a download. Files are named as in the game's directory.
class UserFiles {
 public:
  virtual ~UserFiles() = default;
  virtual TransferStatus Read(const std::string& name, std::vector<uint8_t>& bytes) = 0;
  // Replaces the file whole, or leaves it as it was when the status is not kDone.
  virtual TransferStatus Write(const std::string& name, std::span<const uint8_t> bytes) = 0;
};

}  // namespace v5
