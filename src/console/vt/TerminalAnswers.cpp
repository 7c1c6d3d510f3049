/*
 * Picks a terminal's replies out of a byte buffer that may also hold typed keys, and records them
 * in a StartUpAnswers. TakeStartUpAnswers first has the DCS colour replies removed, then walks the
 * ESC [ sequences, splits each into marker, parameters and final byte, and offers it to the
 * matchers. A matched sequence is erased; an unmatched one stays and is stepped over. An
 * incomplete reply stays too, so the caller appends new bytes to the same buffer and calls again
 * with the same answers.
 */
#include "console/vt/TerminalAnswers.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace v5 {
namespace {

// Counted from the ESC. It bounds both an ESC [ sequence and a colour answer, the latter without
// its closing ST.
constexpr size_t kLongestAnswer = 64;

// One control sequence ESC [ ... final, as the terminal sends it.
struct Sequence {
  size_t length = 0;  // 0: cut short
  char privateMarker = 0;
  std::string_view parameters;
  char final = 0;
};

// Expects ESC [ at the front, so reading starts at index 2. ESC [ ? 62 ; 4 c gives the marker '?',
// the parameters "62;4", the final 'c' and length 8. The parameters are a view into the caller's
// bytes.
Sequence ReadSequence(std::string_view bytes) {
  Sequence sequence;
  size_t i = 2;
  if (i < bytes.size() && bytes[i] >= 0x3C && bytes[i] <= 0x3F) sequence.privateMarker = bytes[i++];
  const size_t start = i;
  while (i < bytes.size() && i < kLongestAnswer && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;
  // Tested before the cut-short case: 64 bytes without a final byte would otherwise give length 0
  // and be waited for. Length 2 makes the caller step over ESC [ alone.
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

// The whole text must be one number that fits an int: empty text, "1;2" and an overflowing value
// all give nothing.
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
  // Drops the lead and the closing '$': "2026;2$" has 7 characters, 7 - 5 - 1 = 1, which leaves
  // "2".
  const std::optional<int> state =
      Number(parameters.substr(kLead.size(), parameters.size() - kLead.size() - 1));
  if (!state) return false;
  // State 0 stores false, which still counts as answered, so the report is taken out of the
  // buffer.
  answers.synchronizedOutput = *state == 1 || *state == 2;
  return true;
}

// Takes the sequence if it is one of the answers still missing.
bool Take(const Sequence& sequence, std::string_view whole, StartUpAnswers& answers) {
  if (TakeModeReport(sequence, answers)) return true;
  // Has to follow the mode report, whose '$' would fail this test.
  if (!OnlyDigitsAndSemicolons(sequence.parameters)) return false;
  if (sequence.privateMarker == '?' && sequence.final == 'c' && !answers.deviceAttributes) {
    answers.deviceAttributes = std::string(whole);
    return true;
  }
  if (sequence.privateMarker == '?' && sequence.final == 'u' && !answers.kittyKeyboardFlags) {
    answers.kittyKeyboardFlags = Number(sequence.parameters);
    return answers.kittyKeyboardFlags.has_value();
  }
  // Once a row is stored, a later sequence of this form stays in the buffer; xterm sends Shift+F3
  // as ESC [ 1 ; 2 R.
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

// The answer to DECRQM for mode 1036: ESC [ ? 1036 ; state $ y.
bool TakeAltSendsEscapeReport(const Sequence& sequence, StartUpAnswers& answers) {
  constexpr std::string_view kLead = "1036;";
  const std::string_view parameters = sequence.parameters;
  if (sequence.privateMarker != '?' || sequence.final != 'y' || !parameters.starts_with(kLead) ||
      !parameters.ends_with('$') || answers.altSendsEscape) {
    return false;
  }
  // Keeps the state number itself, not a bool, so that off (2) stays distinct from always off (4).
  answers.altSendsEscape =
      Number(parameters.substr(kLead.size(), parameters.size() - kLead.size() - 1));
  return answers.altSendsEscape.has_value();
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find_first_of(separators, start);
    // Empty parts are kept: "38:2::170" gives "38", "2", "", "170". At the last part the count is
    // huge and substr clamps it to the end.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The SGR in force, as DECRQSS tells it: whether it holds the 256-colour or the 24-bit
// foreground asked about, with its parameters after semicolons or colons, and the 24-bit one
// with or without the colour space between.
int KeptColours(std::string_view sgr) {
  if (!sgr.ends_with('m')) return 0;
  const std::vector<std::string_view> parts = Split(sgr.substr(0, sgr.size() - 1), ";:");
  using Parts = std::vector<std::string_view>;
  auto holds = [&](const Parts& wanted) {
    // Compares whole parts in an unbroken run, so "0;38;5;130" matches but "38;5;13" does not.
    return std::search(parts.begin(), parts.end(), wanted.begin(), wanted.end()) != parts.end();
  };
  // These numbers must stay equal to the colours selected in kColourQueries.
  if (holds(Parts{"38", "2", "170", "85", "0"}) || holds(Parts{"38", "2", "", "170", "85", "0"})) {
    return kTwentyFourBitColours;
  }
  return holds(Parts{"38", "5", "130"}) ? 256 : 0;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string text;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // A bad second digit stops the parse one character early, which the end check catches.
    if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    text += static_cast<char>(value);
  }
  return text;
}

// XTGETTCAP's capabilities, each its name in hexadecimal with "=" and its value in
// hexadecimal: "Co" the number of colours, "RGB" (of any value) 24-bit colour.
int CapabilityColours(std::string_view capabilities) {
  int colours = 0;
  for (std::string_view capability : Split(capabilities, ";")) {
    const size_t equals = capability.find('=');
    const std::optional<std::string> name = FromHex(capability.substr(0, equals));
    if (name == "RGB") colours = std::max(colours, kTwentyFourBitColours);
    if (name != "Co" || equals == std::string_view::npos) continue;
    // "436f=323536" gets here with the name "Co"; the value decodes to "256" and counts as 256
    // colours.
    const std::optional<std::string> value = FromHex(capability.substr(equals + 1));
    if (const std::optional<int> count = value ? Number(*value) : std::nullopt) {
      colours = std::max(colours, *count);
    }
  }
  return colours;
}

// Takes the terminal's answers to kColourQueries (DCS ... ST) out of the bytes received.
void TakeColourAnswers(std::string& received, StartUpAnswers& answers) {
  size_t at = 0;
  while ((at = received.find("\x1bP", at)) != std::string::npos) {
    const size_t end = received.find("\x1b\\", at + 2);
    if (end == std::string::npos) return;  // the rest has not come yet
    const std::string_view answer = std::string_view(received).substr(at + 2, end - at - 2);
    const bool ours = answer.starts_with("1$r") || answer.starts_with("0$r") ||
                      answer.starts_with("1+r") || answer.starts_with("0+r");
    // Leaves the bytes in place and moves past ESC P, so the search can find a later answer.
    if (!ours || end - at > kLongestAnswer) {
      at += 2;
      continue;
    }
    answers.colours = std::max(answers.colours, ColoursOfAnswer(answer));
    // Removes the two bytes of ST as well. The following bytes move down to `at`, so it does not
    // advance.
    received.erase(at, end + 2 - at);
  }
}

}  // namespace

int ColoursOfAnswer(std::string_view answer) {
  // The leading digit does not decide here: either way the body is read, and one without a final
  // 'm' gives 0.
  if (answer.starts_with("1$r") || answer.starts_with("0$r")) return KeptColours(answer.substr(3));
  if (answer.starts_with("1+r")) return CapabilityColours(answer.substr(3));
  return 0;
}

bool TakeStartUpAnswers(std::string& received, StartUpAnswers& answers) {
  TakeColourAnswers(received, answers);
  size_t at = 0;
  while ((at = received.find("\x1b[", at)) != std::string::npos) {
    const Sequence sequence = ReadSequence(std::string_view(received).substr(at));
    if (sequence.length == 0) break;  // the rest has not come yet
    // Both matchers look at views into `received`, so the erase has to wait until they have copied
    // what they keep.
    if (TakeAltSendsEscapeReport(sequence, answers) ||
        Take(sequence, std::string_view(received).substr(at, sequence.length), answers)) {
      received.erase(at, sequence.length);
    } else {
      at += sequence.length;
    }
  }
  // Stays true on later calls with the same answers, since the attributes are not cleared here.
  return answers.deviceAttributes.has_value();
}

}  // namespace v5
