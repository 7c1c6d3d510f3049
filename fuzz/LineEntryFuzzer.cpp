// Types arbitrary key presses into a run of line entries at arbitrary places of the screen: the
// entry must never crash or leave the screen, and each line must be what a plain string model
// of the editing and recall keys says.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/Console.h"
#include "console/LineEntry.h"

namespace {

// Keys from the fuzzer's bytes: 0 and the byte behind it make a special key.
class FuzzKeyboard : public v5::Platform {
 public:
  FuzzKeyboard(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  std::optional<uint8_t> NextByte() {
    if (at_ >= size_) return std::nullopt;
    return data_[at_++];
  }

  void Present(const v5::Screen&) override {}
  void ShowNow() override {}
  std::optional<v5::KeyPress> WaitKey() override {
    const std::optional<uint8_t> code = NextByte();
    if (!code) return std::nullopt;
    if (*code != 0) return v5::Character(*code);
    return v5::Special(NextByte().value_or(0));
  }
  void Pause(int) override {}
  bool BreakRequested() const override { return false; }
  void DiscardTypeAhead() override { at_ = size_; }
  void Beep() override {}
  void ShowPicture(const v5::Picture&) override {}
  void Finish(const v5::Screen&) override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The line entry as plain string operations over the keys of one entry.
struct LineModel {
  static constexpr size_t kCapacity = 126;
  std::array<uint8_t, kCapacity> typed{};
  size_t previousLength = 0;
  std::string line;
  size_t furthest = 0;

  void Start() {
    line.clear();
    furthest = 0;
  }
  void Put(uint8_t ch) {
    if (line.size() == kCapacity) return;
    typed[line.size()] = ch;
    line.push_back(static_cast<char>(ch));
    furthest = std::max(furthest, line.size());
  }
  bool Recall() {
    if (line.size() >= std::max(previousLength, furthest) || typed[line.size()] < 32) {
      return false;
    }
    Put(typed[line.size()]);
    return true;
  }
  // Returns true at the end of the line.
  bool Key(v5::KeyPress key) {
    if (key.code >= 32) {
      Put(key.code);
    } else if (key.code == 8 || key.code == 19) {
      if (!line.empty()) line.pop_back();
    } else if (key.code == 27 || key.code == 1) {
      line.clear();
    } else if (key.code == 4) {
      Recall();
    } else if (key.code == 6) {
      while (Recall()) {
      }
    } else if (key.code == 13) {
      previousLength = line.size();
      return true;
    }
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 4096) return 0;
  // The first bytes place a text window and choose how much each entry keeps.
  const int left = 1 + data[0] % 80, top = 1 + data[1] % 25;
  const int maxChars = 1 + data[2] % 130;
  const int startRow = 1 + data[3] % 25;
  data += 4;
  size -= 4;

  FuzzKeyboard keyboard(data, size);
  v5::Console console(keyboard);
  console.Initialise();
  console.SetTextWindow(left, top, 80, 25);
  console.MoveCursor(1, startRow);

  // The model reads the same bytes, as keys, through its own copy of the keyboard.
  FuzzKeyboard modelKeys(data, size);
  LineModel model;
  for (;;) {
    model.Start();
    bool ended = false;
    while (!ended) {
      const std::optional<v5::KeyPress> key = modelKeys.WaitKey();
      if (!key) break;
      ended = model.Key(*key);
    }
    std::string line;
    try {
      line = v5::ReadLine(console, maxChars);
    } catch (const v5::BreakRequest&) {
      if (ended) std::abort();  // the model saw a whole line that the entry did not
      break;
    }
    if (!ended) std::abort();
    if (line != model.line.substr(0, static_cast<size_t>(maxChars))) std::abort();
    const v5::Screen& screen = console.screen();
    if (screen.cursorColumn() < left || screen.cursorColumn() > 80 || screen.cursorRow() < top ||
        screen.cursorRow() > 25) {
      std::abort();
    }
  }
  return 0;
}
