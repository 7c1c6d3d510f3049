#include "console/vt/KeyDecoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "console/CodePage437.h"
#include "console/SpecialKeys.h"
#include "console/Utf8.h"

namespace v5 {
namespace {

constexpr char kEscByte = '\x1b';
constexpr size_t kLongestSequence = 32;  // beyond that an unfinished sequence is garbage

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
KeyPress WithModifier(const SpecialKey& key, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  return Special(ScanCodeOf(key, (bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0));
}

Decoded Key(size_t consumed, KeyPress key) {
  return Decoded{consumed, key, Decoded::Paste::kNone};
}
Decoded Nothing(size_t consumed) {
  return Decoded{consumed, std::nullopt, Decoded::Paste::kNone};
}
Decoded Incomplete() {
  return Decoded{};
}

std::optional<SpecialKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return FunctionKey(1);
    case 'Q':
      return FunctionKey(2);
    case 'R':
      return FunctionKey(3);
    case 'S':
      return FunctionKey(4);
    default:
      return std::nullopt;
  }
}

// The VT220 style: ESC [ number ~.
std::optional<SpecialKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;  // 1 on VT220, Linux, screen, tmux; 7 on rxvt
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(number - 11);
    case 23:
    case 24:
      return FunctionKey(number - 12);
    default:
      return std::nullopt;
  }
}

// Ctrl with a key of the ASCII range, as a terminal without the kitty protocol sends it: the
// control codes, the zero byte (Ctrl-@, Ctrl-Space, Ctrl-2) and DEL (Ctrl-8, Ctrl-?, taken as
// Backspace); Ctrl with any other key is that key.
KeyPress ControlKey(uint32_t code) {
  if (code >= 'a' && code <= 'z') return Character(static_cast<uint8_t>(code - 'a' + 1));
  if (code >= 'A' && code <= 'Z') return Character(static_cast<uint8_t>(code - 'A' + 1));
  switch (code) {
    case ' ':
    case '2':
    case '@':
      return Special(kScanCtrlAt);
    case '[':
    case '3':
      return Character(kEsc);
    case '\\':
    case '4':
      return Character(28);
    case ']':
    case '5':
      return Character(29);
    case '^':
    case '6':
      return Character(30);
    case '_':
    case '7':
    case '/':
      return Character(31);
    case '8':
    case '?':
      return Character(kBackspace);
    default:
      return Character(static_cast<uint8_t>(code));
  }
}

// The keys of the kitty keyboard protocol's own numbers that the PC has: the keypad's.
std::optional<KeyPress> KittyKeypadKey(uint32_t code, int modifier) {
  constexpr uint32_t kKeypadZero = 57399;
  constexpr std::string_view kKeypadText = "0123456789./*-+\r=,";
  if (code >= kKeypadZero && code < kKeypadZero + kKeypadText.size()) {
    return Character(static_cast<uint8_t>(kKeypadText[code - kKeypadZero]));
  }
  static constexpr std::array<SpecialKey, 10> kKeypadMoves{kLeft, kRight, kUp,  kDown,   kPgUp,
                                                           kPgDn, kHome,  kEnd, kInsert, kDelete};
  constexpr uint32_t kKeypadLeft = 57417;
  if (code >= kKeypadLeft && code < kKeypadLeft + kKeypadMoves.size()) {
    return WithModifier(kKeypadMoves[code - kKeypadLeft], modifier);
  }
  return std::nullopt;  // the keypad's middle key, F13 and up, media and lock keys
}

// One control sequence ESC [ ... final as the terminal sent it, parsed once: its numbers, each
// with the separator before it, and its final byte.
struct CsiSequence {
  static constexpr int kOmitted = -1;
  struct Parameter {
    int value = kOmitted;
    char separator = 0;  // ';' or ':' before it; 0 for the first
  };
  std::vector<Parameter> parameters;  // at least one
  // It starts with a private marker (such as ?): an answer to a query, no key.
  bool marked = false;
  char final = 0;
  size_t length = 0;

  // The first number as the cursor keys and the VT220 style read it: 1 where omitted.
  int First() const { return std::min(parameters[0].value < 0 ? 1 : parameters[0].value, 9999); }
  // The xterm modifier parameter, 1 where omitted.
  int Modifier() const {
    return parameters.size() > 1 && parameters[1].value > 0 ? std::min(parameters[1].value, 9999)
                                                            : 1;
  }
  bool Bare() const { return parameters.size() == 1 && parameters[0].value < 0; }
};

enum class CsiRead { kComplete, kIncomplete, kTooLong };

// Reads ESC [ parameters final from the front of the bytes. Private markers count wherever they
// stand; any other byte ends the parameters as the final one.
CsiRead ReadCsi(std::string_view bytes, CsiSequence& sequence) {
  sequence.parameters.assign(1, {});
  sequence.marked = bytes.size() > 2 && bytes[2] >= 0x3C && bytes[2] <= 0x3F;
  size_t i = 2;
  for (; i < bytes.size() && i < kLongestSequence; ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      int& value = sequence.parameters.back().value;
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 0x10FFFF);
    } else if (c == ';' || c == ':') {
      sequence.parameters.push_back({CsiSequence::kOmitted, c});
    } else if (c < 0x3C || c > 0x3F) {
      break;
    }
  }
  sequence.length = i + 1;
  if (i >= kLongestSequence) return CsiRead::kTooLong;
  if (i == bytes.size()) return CsiRead::kIncomplete;
  sequence.final = bytes[i];
  return CsiRead::kComplete;
}

// A key report of the kitty keyboard protocol: ESC [ code[:alternates] [; modifiers[:event]
// [; text]] u, the code a Unicode code point or one of the protocol's own numbers, the
// modifiers 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Super, 16 Hyper, 32 Meta, 64 Caps Lock, 128 Num Lock).
std::optional<KeyPress> KittyKey(const CsiSequence& sequence) {
  if (sequence.marked) return std::nullopt;  // an answer, such as that to ESC [ ? u
  std::array<std::array<uint32_t, 2>, 2> fields{{{0, 0}, {1, 1}}};  // code; modifiers:event
  size_t field = 0, part = 0;
  for (const CsiSequence::Parameter& parameter : sequence.parameters) {
    if (parameter.separator == ':') ++part;
    if (parameter.separator == ';') ++field, part = 0;
    if (parameter.value >= 0 && field < 2 && part < 2) {
      fields[field][part] = static_cast<uint32_t>(parameter.value);
    }
  }
  const uint32_t code = fields[0][0];
  const int modifier = static_cast<int>(std::min<uint32_t>(fields[1][0], 256));
  constexpr uint32_t kRelease = 3;
  if (fields[1][1] == kRelease) return std::nullopt;
  // The locks say nothing of the key; Super, Hyper and Meta the PC does not have.
  const int bits = (modifier > 1 ? modifier - 1 : 0) & ~(64 | 128);
  if (bits & (8 | 16 | 32)) return std::nullopt;
  const bool shift = bits & 1, alt = bits & 2, ctrl = bits & 4;
  switch (code) {
    case kEsc:
      return Character(kEsc);
    case kReturn:
      return Character(kReturn);
    case kTab:
      return shift ? Special(kScanShiftTab) : Character(kTab);
    case kBackspace:
    case kDel:
      return Character(kBackspace);
    default:
      break;
  }
  if (code >= ' ' && code < kDel) {
    if (ctrl) return ControlKey(code);
    if (alt) {
      const uint8_t scan = AltScanCode(static_cast<char>(code));
      // Alt with a key the PC gives no code of its own types the key.
      return scan != 0 ? Special(scan) : Character(static_cast<uint8_t>(code));
    }
    if (shift && code >= 'a' && code <= 'z') return Character(static_cast<uint8_t>(code - 32));
    return Character(static_cast<uint8_t>(code));
  }
  if (code >= 0x80 && code < 0xE000 && !ctrl && !alt) {
    const std::optional<uint8_t> character = CodeOfGlyph(static_cast<char32_t>(code));
    if (character && *character >= 128) return Character(*character);
    return std::nullopt;
  }
  return KittyKeypadKey(code, 1 + (bits & 7));
}

// What one final byte makes of a sequence: a key, or nothing.
using CsiKey = std::optional<KeyPress> (*)(const CsiSequence&);

// The VT220 style, ESC [ number ~, which rxvt ends with $ for Shift, ^ for Ctrl and @ for both.
template <int kRxvtModifier>
std::optional<KeyPress> TildeStyle(const CsiSequence& sequence) {
  const std::optional<SpecialKey> key = TildeKey(sequence.First());
  if (!key) return std::nullopt;
  return WithModifier(*key, kRxvtModifier == 0 ? sequence.Modifier() : kRxvtModifier);
}

// rxvt's Shift with the arrows: ESC [ a to d, bare.
template <SpecialKey const& kArrow>
std::optional<KeyPress> RxvtShiftArrow(const CsiSequence& sequence) {
  if (!sequence.Bare()) return std::nullopt;
  return WithModifier(kArrow, 2);
}

std::optional<KeyPress> ShiftTab(const CsiSequence&) {
  return Special(kScanShiftTab);
}

// The cursor keys, Home, End and F1 to F4 by letter. A first parameter other than 1 marks an
// answer, such as the cursor report ESC [ 12;40 R.
template <char kFinal>
std::optional<KeyPress> LetterStyle(const CsiSequence& sequence) {
  if (sequence.First() != 1) return std::nullopt;
  return WithModifier(*LetterKey(kFinal), sequence.Modifier());
}

struct CsiFinal {
  char final;
  CsiKey key;
};
constexpr CsiFinal kCsiFinals[] = {
    {'u', KittyKey},
    {'~', TildeStyle<0>},
    {'$', TildeStyle<2>},
    {'^', TildeStyle<5>},
    {'@', TildeStyle<6>},
    {'a', RxvtShiftArrow<kUp>},
    {'b', RxvtShiftArrow<kDown>},
    {'c', RxvtShiftArrow<kRight>},
    {'d', RxvtShiftArrow<kLeft>},
    {'Z', ShiftTab},
    {'A', LetterStyle<'A'>},
    {'B', LetterStyle<'B'>},
    {'C', LetterStyle<'C'>},
    {'D', LetterStyle<'D'>},
    {'H', LetterStyle<'H'>},
    {'F', LetterStyle<'F'>},
    {'P', LetterStyle<'P'>},
    {'Q', LetterStyle<'Q'>},
    {'R', LetterStyle<'R'>},
    {'S', LetterStyle<'S'>},
};

// The Linux console's F1 to F5: ESC [ [ A to E.
Decoded DecodeLinuxFunctionKey(std::string_view bytes, const DecodeOptions& options) {
  if (bytes.size() < 4) return options.final ? Key(1, Character(kEsc)) : Incomplete();
  const char letter = bytes[3];
  if (letter >= 'A' && letter <= 'E') return Key(4, Special(FunctionKey(letter - 'A' + 1).plain));
  return Nothing(4);
}

Decoded DecodeCsi(std::string_view bytes, const DecodeOptions& options) {
  // bytes starts with ESC [
  if (bytes.size() >= 3 && bytes[2] == '[') return DecodeLinuxFunctionKey(bytes, options);
  CsiSequence sequence;
  switch (ReadCsi(bytes, sequence)) {
    case CsiRead::kTooLong:
      return Nothing(kLongestSequence);
    case CsiRead::kIncomplete:
      return options.final ? Key(1, Character(kEsc)) : Incomplete();
    case CsiRead::kComplete:
      break;
  }
  // The bracketed paste's start marker, ESC [ 200 ~, in any of the VT220 style's endings.
  if (sequence.First() == 200 &&
      std::string_view("~$^@").find(sequence.final) != std::string_view::npos) {
    return Decoded{sequence.length, std::nullopt, Decoded::Paste::kBegin};
  }
  for (const CsiFinal& entry : kCsiFinals) {
    if (entry.final != sequence.final) continue;
    const std::optional<KeyPress> key = entry.key(sequence);
    return key ? Key(sequence.length, *key) : Nothing(sequence.length);
  }
  return Nothing(sequence.length);  // focus reports, answers to queries, keys the PC lacks
}

Decoded DecodeSs3(std::string_view bytes, const DecodeOptions& options) {
  // bytes starts with ESC O. Old terminals put a modifier digit before the final letter.
  size_t i = 2;
  int modifier = 1;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i < 4) {
    modifier = bytes[i] - '0';
    ++i;
  }
  if (i == bytes.size()) {
    // Alt-Shift-O is ESC O on its own.
    if (!options.final) return Incomplete();
    return i == 2 ? Key(2, Special(AltScanCode('O'))) : Key(1, Character(kEsc));
  }
  const char final = bytes[i];
  const size_t consumed = i + 1;
  if (const std::optional<SpecialKey> key = LetterKey(final)) {
    return Key(consumed, WithModifier(*key, modifier));
  }
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl with the arrows
    static constexpr std::array<SpecialKey, 4> kArrows{kUp, kDown, kRight, kLeft};
    return Key(consumed, WithModifier(kArrows[final - 'a'], 5));
  }
  if (final >= 'p' && final <= 'y')
    return Key(consumed, Character(static_cast<uint8_t>('0' + final - 'p')));
  switch (final) {  // the rest of the keypad in application mode
    case 'M':
      return Key(consumed, Character(kReturn));
    case 'j':
      return Key(consumed, Character('*'));
    case 'k':
      return Key(consumed, Character('+'));
    case 'l':
      return Key(consumed, Character(','));
    case 'm':
      return Key(consumed, Character('-'));
    case 'n':
      return Key(consumed, Character('.'));
    case 'o':
      return Key(consumed, Character('/'));
    case 'X':
      return Key(consumed, Character('='));
    default:
      return Nothing(consumed);
  }
}

Decoded DecodeEscape(std::string_view bytes, const DecodeOptions& options) {
  if (bytes.size() == 1) return options.final ? Key(1, Character(kEsc)) : Incomplete();
  const char next = bytes[1];
  if (next == '[') return DecodeCsi(bytes, options);
  if (next == 'O') return DecodeSs3(bytes, options);
  // Alt with a letter or digit; anything else after Esc is an Esc of its own, and the
  // following byte starts the next key.
  if (const uint8_t scan = AltScanCode(next)) return Key(2, Special(scan));
  return Key(1, Character(kEsc));
}

Decoded DecodeHighByte(std::string_view bytes, const DecodeOptions& options) {
  const Utf8Character character = DecodeUtf8Character(bytes);
  if (character.kind == Utf8Character::Kind::kIncomplete && !options.final) return Incomplete();
  if (character.kind == Utf8Character::Kind::kComplete) {
    const std::optional<uint8_t> code = CodeOfGlyph(character.point);
    // Only the characters 128 to 255: the shapes of the control codes are no keys.
    if (code && *code >= 128) return Key(character.length, Character(*code));
    return Nothing(character.length);
  }
  // Not UTF-8: a terminal that sends Alt as the eighth bit.
  const uint8_t scan = AltScanCode(static_cast<char>(bytes[0] & 0x7F));
  return scan != 0 ? Key(1, Special(scan)) : Nothing(1);
}

Decoded DecodeLineEnd(std::string_view bytes, const DecodeOptions& options) {
  if (bytes[0] == '\r' && options.lineEndIsReturn) {
    if (bytes.size() == 1 && !options.final) return Incomplete();
    return Key(bytes.size() > 1 && bytes[1] == '\n' ? 2 : 1, Character(kReturn));
  }
  if (bytes[0] == '\n' && options.lineEndIsReturn) return Key(1, Character(kReturn));
  return Key(1, Character(static_cast<uint8_t>(bytes[0])));
}

constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace

Decoded DecodeKey(std::string_view bytes, const DecodeOptions& options) {
  if (bytes.empty()) return Incomplete();
  if (options.pasting) {
    if (bytes.starts_with(kPasteEnd))
      return Decoded{kPasteEnd.size(), std::nullopt, Decoded::Paste::kEnd};
    if (kPasteEnd.starts_with(bytes) && !options.final) return Incomplete();
    DecodeOptions text = options;
    text.lineEndIsReturn = true;
    if (bytes[0] == kEscByte) return Key(1, Character(kEsc));
    if (static_cast<uint8_t>(bytes[0]) >= 0x80) return DecodeHighByte(bytes, text);
    if (bytes[0] == '\r' || bytes[0] == '\n') return DecodeLineEnd(bytes, text);
    // A zero byte is no character: pasted, it is the Ctrl-@ it is when typed.
    if (bytes[0] == 0) return Key(1, Special(kScanCtrlAt));
    return Key(1, Character(static_cast<uint8_t>(bytes[0])));
  }
  const auto first = static_cast<uint8_t>(bytes[0]);
  if (first == kEsc) return DecodeEscape(bytes, options);
  if (first >= 0x80) return DecodeHighByte(bytes, options);
  if (first == kDel || first == kBackspace) return Key(1, Character(kBackspace));
  if (first == 0) return Key(1, Special(kScanCtrlAt));
  if (first == '\r' || first == '\n') return DecodeLineEnd(bytes, options);
  return Key(1, Character(first));
}

void KeyDecoder::Feed(std::string_view bytes, TimePoint now) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastFeed_ = now;
}

std::optional<KeyPress> KeyDecoder::Next(TimePoint now) {
  while (!pending_.empty()) {
    DecodeOptions options;
    options.final = ended_ || now - lastFeed_ >= escTimeout_;
    options.pasting = pasting_;
    options.lineEndIsReturn = lineEndIsReturn_;
    const Decoded decoded = DecodeKey(pending_, options);
    if (decoded.consumed == 0) return std::nullopt;
    pending_.erase(0, decoded.consumed);
    if (decoded.paste == Decoded::Paste::kBegin) pasting_ = true;
    if (decoded.paste == Decoded::Paste::kEnd) pasting_ = false;
    if (decoded.key) return decoded.key;
  }
  return std::nullopt;
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::Deadline() const {
  if (pending_.empty() || ended_) return std::nullopt;
  return lastFeed_ + escTimeout_;
}

std::chrono::milliseconds EscTimeoutFrom(const char* escDelay) {
  const std::string_view text = escDelay ? escDelay : "";
  // A minute at most: beyond that no one would wait for an Esc.
  constexpr int kLongest = 60000;
  int milliseconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      milliseconds < 0 || milliseconds > kLongest) {
    return KeyDecoder::kEscTimeout;
  }
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace v5
