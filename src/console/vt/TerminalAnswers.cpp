#include "console/vt/TerminalAnswers.h"

#include <charconv>

namespace v5 {
namespace {

constexpr size_t kLongestAnswer = 64;

// One control sequence ESC [ ... final, as the terminal sends it.
struct Sequence {
  size_t length = 0;  // 0: cut short
  char privateMarker = 0;
  std::string_view parameters;
  char final = 0;
};

Sequence ReadSequence(std::string_view bytes) {
  Sequence sequence;
  size_t i = 2;
  if (i < bytes.size() && bytes[i] >= 0x3C && bytes[i] <= 0x3F) sequence.privateMarker = bytes[i++];
  const size_t start = i;
  while (i < bytes.size() && i < kLongestAnswer && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;
  if (i >= kLongestAnswer) {  // no answer: passed over
    sequence.length = 2;
    return sequence;
  }
  if (i >= bytes.size()) return sequence;
  sequence.parameters = bytes.substr(start, i - start);
  sequence.final = bytes[i];
  sequence.length = i + 1;
  return sequence;
}

bool OnlyDigitsAndSemicolons(std::string_view text) {
  return text.find_first_not_of("0123456789;") == std::string_view::npos;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The answer to DECRQM for mode 2026: ESC [ ? 2026 ; state $ y.
bool TakeModeReport(const Sequence& sequence, StartUpAnswers& answers) {
  constexpr std::string_view kLead = "2026;";
  std::string_view parameters = sequence.parameters;
  if (sequence.privateMarker != '?' || sequence.final != 'y' || !parameters.starts_with(kLead) ||
      !parameters.ends_with('$') || answers.synchronizedOutput) {
    return false;
  }
  const std::optional<int> state =
      Number(parameters.substr(kLead.size(), parameters.size() - kLead.size() - 1));
  if (!state) return false;
  answers.synchronizedOutput = *state == 1 || *state == 2;
  return true;
}

// Takes the sequence if it is one of the answers still missing.
bool Take(const Sequence& sequence, std::string_view whole, StartUpAnswers& answers) {
  if (TakeModeReport(sequence, answers)) return true;
  if (!OnlyDigitsAndSemicolons(sequence.parameters)) return false;
  if (sequence.privateMarker == '?' && sequence.final == 'c' && !answers.deviceAttributes) {
    answers.deviceAttributes = std::string(whole);
    return true;
  }
  if (sequence.privateMarker == '?' && sequence.final == 'u' && !answers.kittyKeyboardFlags) {
    answers.kittyKeyboardFlags = Number(sequence.parameters);
    return answers.kittyKeyboardFlags.has_value();
  }
  if (sequence.privateMarker == 0 && sequence.final == 'R' && !answers.cursorRow) {
    const size_t semicolon = sequence.parameters.find(';');
    if (semicolon == std::string_view::npos) return false;
    const std::optional<int> row = Number(sequence.parameters.substr(0, semicolon));
    const std::optional<int> column = Number(sequence.parameters.substr(semicolon + 1));
    if (!row || !column) return false;
    answers.cursorRow = row;
    answers.cursorColumn = column;
    return true;
  }
  return false;
}

}  // namespace

bool TakeStartUpAnswers(std::string& received, StartUpAnswers& answers) {
  size_t at = 0;
  while ((at = received.find("\x1b[", at)) != std::string::npos) {
    const Sequence sequence = ReadSequence(std::string_view(received).substr(at));
    if (sequence.length == 0) break;  // the rest has not come yet
    if (Take(sequence, std::string_view(received).substr(at, sequence.length), answers)) {
      received.erase(at, sequence.length);
    } else {
      at += sequence.length;
    }
  }
  return answers.deviceAttributes.has_value();
}

}  // namespace v5
