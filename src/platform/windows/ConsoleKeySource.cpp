#include "platform/windows/ConsoleKeySource.h"

#include <algorithm>

#include "platform/windows/ConsoleBreak.h"

namespace v5 {
namespace {

constexpr DWORD kRecordsAtOnce = 64;
constexpr DWORD kAltKeys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

}  // namespace

ConsoleKeySource::ConsoleKeySource(HANDLE input) : input_(input) {
  if (::GetConsoleMode(input_, &originalMode_)) {
    modeTaken_ = true;
    // No line editing, no echo, and Ctrl-C no signal: every key as an event. Quick edit (the
    // mouse selecting text, which stops the program while it lasts) stays as the user set it.
    const DWORD quickEdit = originalMode_ & ENABLE_QUICK_EDIT_MODE;
    ::SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS | quickEdit);
  }
}

ConsoleKeySource::~ConsoleKeySource() {
  GiveBack();
}

void ConsoleKeySource::GiveBack() {
  if (modeTaken_) ::SetConsoleMode(input_, originalMode_);
  modeTaken_ = false;
}

bool ConsoleKeySource::Take(std::deque<KeyPress>& keys) {
  keys.insert(keys.end(), keptKeys_.begin(), keptKeys_.end());
  keptKeys_.clear();
  bool resized = false;
  for (;;) {
    DWORD waiting = 0;
    if (!::GetNumberOfConsoleInputEvents(input_, &waiting)) {
      ended_ = true;
      return resized;
    }
    if (waiting == 0) return resized;
    INPUT_RECORD records[kRecordsAtOnce];
    DWORD read = 0;
    if (!::ReadConsoleInputW(input_, records, kRecordsAtOnce, &read)) {
      ended_ = true;
      return resized;
    }
    for (DWORD i = 0; i < read; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (record.EventType != KEY_EVENT) continue;
      if (IsBreakKey(record.Event.KeyEvent)) {
        ConsoleBreakWatch::Request();
        continue;
      }
      if (const std::optional<KeyPress> key = reader_.Read(record.Event.KeyEvent)) {
        // A key held down may arrive as one event that counts its repeats.
        const WORD repeats = record.Event.KeyEvent.bKeyDown
                                 ? std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1)
                                 : 1;
        keys.insert(keys.end(), repeats, *key);
      }
    }
  }
}

void ConsoleKeySource::Discard() {
  keptKeys_.clear();
  ::FlushConsoleInputBuffer(input_);
}

std::optional<std::string> ConsoleKeySource::ReadAnswer(std::string_view prefix, char terminator,
                                                        std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  std::string received;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0 ||
        ::WaitForSingleObject(input_, static_cast<DWORD>(left.count())) != WAIT_OBJECT_0) {
      break;
    }
    INPUT_RECORD record;
    DWORD read = 0;
    if (!::ReadConsoleInputW(input_, &record, 1, &read) || read == 0) break;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    const WCHAR ch = key.uChar.UnicodeChar;
    // The answer arrives as the characters of its sequence: Esc first, or (where the console
    // reads an Esc and the next character as Alt with that character) the two at once.
    const bool escape = key.wVirtualKeyCode == VK_ESCAPE;
    const bool altPrefix = prefix.size() > 1 && (key.dwControlKeyState & kAltKeys) &&
                           ch == static_cast<WCHAR>(prefix[1]);
    const bool answerGoesOn = received.empty() ? escape || altPrefix : ch > 0 && ch < 0x80;
    if (!answerGoesOn) {
      if (const std::optional<KeyPress> typed = reader_.Read(key)) keptKeys_.push_back(*typed);
      continue;
    }
    if (!received.empty()) {
      received += static_cast<char>(ch);
    } else {
      received.assign(prefix.data(), altPrefix ? 2 : 1);
    }
    if (received.size() <= prefix.size() &&
        received != prefix.substr(0, received.size())) {  // no answer after all: keys
      for (char c : received) keptKeys_.push_back(Character(static_cast<uint8_t>(c)));
      received.clear();
      continue;
    }
    if (received.size() > prefix.size() && received.back() == terminator) return received;
  }
  for (char c : received) keptKeys_.push_back(Character(static_cast<uint8_t>(c)));
  return std::nullopt;
}

}  // namespace v5
