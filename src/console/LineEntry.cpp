#include "console/LineEntry.h"

#include <algorithm>

#include "console/KeyCodes.h"

namespace v5 {
namespace {

constexpr uint8_t kFirstPrintable = 32;

// The line being typed, over the persisting buffer: its length and how far it has reached.
class LineEditor {
 public:
  explicit LineEditor(Console& console) : console_(console), buffer_(console.lineBuffer()) {}

  void Append(uint8_t ch) {
    if (length_ >= LineBuffer::kCapacity) return;
    buffer_.chars[static_cast<size_t>(length_)] = ch;
    ++length_;
    furthest_ = std::max(furthest_, length_);
    console_.WriteCharacter(ch);
  }

  void EraseLast() {
    if (length_ == 0) return;
    --length_;
    console_.WriteText("\b \b");
  }

  void EraseAll() {
    while (length_ > 0) EraseLast();
  }

  // Brings back the character that was last typed just behind the line, if there is one.
  bool RecallOne() {
    const int limit = std::max(buffer_.previousLength, furthest_);
    if (length_ >= limit) return false;
    const uint8_t ch = buffer_.chars[static_cast<size_t>(length_)];
    if (ch < kFirstPrintable) return false;
    Append(ch);
    return true;
  }

  std::string Finish(int maxChars) {
    buffer_.previousLength = length_;
    console_.EndLine();
    const int kept = std::clamp(maxChars, 0, length_);
    return std::string(buffer_.chars.begin(), buffer_.chars.begin() + kept);
  }

 private:
  Console& console_;
  LineBuffer& buffer_;
  int length_ = 0;
  int furthest_ = 0;
};

}  // namespace

std::string ReadLine(Console& console, int maxChars) {
  LineEditor line(console);
  for (;;) {
    const uint8_t key = console.ReadKey();
    if (key >= kFirstPrintable) {
      line.Append(key);
      continue;
    }
    switch (key) {
      case 0:
        // A special key: its scan code is no character of the line.
        if (console.scanCodePending()) console.ReadKey();
        break;
      case kBackspace:
      case kCtrlS:
        line.EraseLast();
        break;
      case kEsc:
      case kCtrlA:
        line.EraseAll();
        break;
      case kCtrlD:
        line.RecallOne();
        break;
      case kCtrlF:
        while (line.RecallOne()) {
        }
        break;
      case kReturn:
        return line.Finish(maxChars);
      default:
        break;  // every other control character is ignored
    }
  }
}

}  // namespace v5
