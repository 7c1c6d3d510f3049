/*
 * Feeds a KeyDecoder the bytes that various terminals send and compares the key presses it gives
 * back with PC codes. Most cases are table rows that go through RunTable and Codes, each with a
 * new decoder, so no row depends on another. The tests of timing drive a decoder by hand: Feed
 * takes bytes with the time they arrived, Next takes the current time and gives a key or nothing,
 * and Deadline tells when a waiting Esc will be settled. Time is passed in by the caller, so
 * nothing here sleeps or reads a clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/vt/KeyDecoder.h"

namespace v5 {
namespace {

using namespace std::chrono_literals;
using TimePoint = KeyDecoder::TimePoint;

// Everything the decoder makes of the bytes, as the Console would read it (a special key as
// 0 then its scan code), with the Esc timeout allowed to pass at the end.
std::vector<int> Codes(const std::string& bytes, bool lineEndIsReturn = false) {
  KeyDecoder decoder(lineEndIsReturn);
  const TimePoint start{};
  decoder.Feed(bytes, start);
  std::vector<int> codes;
  // Drains the decoder as of one moment. Next gives nothing both when no bytes are left and when
  // those left may be an unfinished sequence, so one pass is not enough to tell the two apart.
  auto take = [&](TimePoint now) {
    while (std::optional<KeyPress> key = decoder.Next(now)) {
      codes.push_back(key->code);
      if (key->code == 0) codes.push_back(key->scan);
    }
  };
  // Whole keys come out at the time of arrival; the second pass, at the timeout, releases a prefix
  // still held back, such as a lone Esc. Results of both go into one list in order.
  take(start);
  take(start + KeyDecoder::kEscTimeout);
  EXPECT_TRUE(decoder.empty()) << "bytes left over";
  return codes;
}

// The bytes are a std::string because the Ctrl-@ row holds a zero byte, at which a plain C string
// would end.
struct Case {
  const char* family;
  const char* key;
  std::string bytes;
  std::vector<int> codes;
};

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the family and key
// tell which row it was.
void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Codes(c.bytes), c.codes) << c.family << " " << c.key;
  }
}

// The modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4. In ESC [1;5C the 5 leaves 4, Ctrl,
// so Right gives 116 in place of 77. Where the PC has no code for the combination, as with
// Shift-Up, the plain key's code is expected rather than nothing.
TEST(KeyDecoderTest, XtermNormalAndApplicationCursor) {
  RunTable({
      {"xterm", "Up", "\x1b[A", {0, 72}},
      {"xterm", "Down", "\x1b[B", {0, 80}},
      {"xterm", "Right", "\x1b[C", {0, 77}},
      {"xterm", "Left", "\x1b[D", {0, 75}},
      {"xterm", "Home", "\x1b[H", {0, 71}},
      {"xterm", "End", "\x1b[F", {0, 79}},
      {"xterm app", "Up", "\x1bOA", {0, 72}},
      {"xterm app", "Down", "\x1bOB", {0, 80}},
      {"xterm app", "Right", "\x1bOC", {0, 77}},
      {"xterm app", "Left", "\x1bOD", {0, 75}},
      {"xterm app", "Home", "\x1bOH", {0, 71}},
      {"xterm app", "End", "\x1bOF", {0, 79}},
      {"xterm", "Insert", "\x1b[2~", {0, 82}},
      {"xterm", "Delete", "\x1b[3~", {0, 83}},
      {"xterm", "PgUp", "\x1b[5~", {0, 73}},
      {"xterm", "PgDn", "\x1b[6~", {0, 81}},
      {"xterm", "F1", "\x1bOP", {0, 59}},
      {"xterm", "F2", "\x1bOQ", {0, 60}},
      {"xterm", "F3", "\x1bOR", {0, 61}},
      {"xterm", "F4", "\x1bOS", {0, 62}},
      {"xterm", "F5", "\x1b[15~", {0, 63}},
      {"xterm", "F6", "\x1b[17~", {0, 64}},
      {"xterm", "F7", "\x1b[18~", {0, 65}},
      {"xterm", "F8", "\x1b[19~", {0, 66}},
      {"xterm", "F9", "\x1b[20~", {0, 67}},
      {"xterm", "F10", "\x1b[21~", {0, 68}},
      {"xterm", "F11", "\x1b[23~", {0, 133}},
      {"xterm", "F12", "\x1b[24~", {0, 134}},
      {"xterm", "Shift-F1", "\x1b[1;2P", {0, 84}},
      {"xterm", "Ctrl-Right", "\x1b[1;5C", {0, 116}},
      {"xterm", "Alt-Up", "\x1b[1;3A", {0, 152}},
      {"xterm", "Shift-Up (no PC code of its own)", "\x1b[1;2A", {0, 72}},
      {"xterm", "Ctrl-F5", "\x1b[15;5~", {0, 98}},
      {"xterm", "Shift-F12", "\x1b[24;2~", {0, 136}},
      {"xterm", "Shift-Tab", "\x1b[Z", {0, 15}},
  });
}

// The same key arrives in different forms here. rxvt puts the modifier in the last byte: $ for
// Shift and ^ for Ctrl, or a small letter for an arrow. The Linux console's F1 to F5 have a second
// [, which must not be taken for the end of the sequence, or the letter after it would come out as
// text.
TEST(KeyDecoderTest, Vt220RxvtLinuxAndMultiplexers) {
  RunTable({
      {"vt220/tmux/screen/linux", "Home", "\x1b[1~", {0, 71}},
      {"vt220/tmux/screen/linux", "End", "\x1b[4~", {0, 79}},
      {"vt220", "F6", "\x1b[17~", {0, 64}},
      {"rxvt", "Home", "\x1b[7~", {0, 71}},
      {"rxvt", "End", "\x1b[8~", {0, 79}},
      {"rxvt", "F1", "\x1b[11~", {0, 59}},
      {"rxvt", "F2", "\x1b[12~", {0, 60}},
      {"rxvt", "F3", "\x1b[13~", {0, 61}},
      {"rxvt", "F4", "\x1b[14~", {0, 62}},
      {"rxvt", "Shift-F5", "\x1b[15$", {0, 88}},
      {"rxvt", "Ctrl-PgDn", "\x1b[6^", {0, 118}},
      {"rxvt", "Shift-Up", "\x1b[a", {0, 72}},
      {"rxvt", "Ctrl-Left", "\x1bOd", {0, 115}},
      {"linux", "F1", "\x1b[[A", {0, 59}},
      {"linux", "F2", "\x1b[[B", {0, 60}},
      {"linux", "F3", "\x1b[[C", {0, 61}},
      {"linux", "F4", "\x1b[[D", {0, 62}},
      {"linux", "F5", "\x1b[[E", {0, 63}},
      {"linux", "Insert", "\x1b[2~", {0, 82}},
      {"tmux/screen", "F1", "\x1bOP", {0, 59}},
      {"tmux/screen", "Up", "\x1bOA", {0, 72}},
      {"keypad", "5 and Enter", "\x1bOu\x1bOM", {'5', 13}},
  });
}

// Alt arrives as an Esc before the character or as its top bit: 0xEE is 'n' (0x6E) with 0x80
// added. Such a byte can also belong to a UTF-8 character, so what follows decides: 0xE1 before a
// plain 'a' is Alt-A. ESC O is likewise the start of the application cursor keys and is
// Alt-Shift-O only when nothing follows. The literals are split where a digit or a letter up to f
// follows, since a hex escape would swallow it.
TEST(KeyDecoderTest, AltKeysEscapePrefixedAndEightBit) {
  RunTable({
      {"esc", "Alt-N", "\x1bn", {0, 49}},
      {"esc", "Alt-M", "\x1bm", {0, 50}},
      {"esc", "Alt-Shift-Q", "\x1bQ", {0, 16}},
      {"esc",
       "Alt-1",
       "\x1b"
       "1",
       {0, 120}},
      {"esc",
       "Alt-0",
       "\x1b"
       "0",
       {0, 129}},
      {"esc", "Alt-Shift-O alone", "\x1bO", {0, 24}},
      {"meta", "Alt-N", "\xee", {0, 49}},
      {"meta",
       "Alt-A then a",
       "\xe1"
       "a",
       {0, 30, 'a'}},
      {"meta", "Alt-5", "\xb5", {0, 124}},
      {"esc", "Esc then a blank (no Alt code)", "\x1b ", {27, ' '}},
  });
}

// UTF-8 characters become code page 437 codes, so e acute is 130. One without a code there is
// dropped with all its bytes, leaving the x after the euro intact. The overlong E0 83 A9 would
// work out to 0xE9, e acute, if its length were not checked. A final R is ambiguous: ESC [1;5R is
// Ctrl-F3, while ESC [12;40R is a cursor report and gives no key.
TEST(KeyDecoderTest, CharactersControlsAndUtf8) {
  RunTable({
      {"ascii", "text", "aZ9 ;", {'a', 'Z', '9', ' ', ';'}},
      {"backspace", "DEL", "\x7f", {8}},
      {"backspace", "BS", "\x08", {8}},
      {"ctrl", "C S Z A Return Tab", "\x03\x13\x1a\x01\r\t", {3, 19, 26, 1, 13, 9}},
      {"ctrl", "LF typed stays 10", "\n", {10}},
      {"ctrl", "Ctrl-@", std::string("\0", 1), {0, 3}},
      {"utf-8", "e acute", "\xc3\xa9", {130}},
      {"utf-8", "pound, block, alpha", "\xc2\xa3\xe2\x96\x88\xce\xb1", {156, 219, 224}},
      {"utf-8",
       "no such glyph (euro), then x",
       "\xe2\x82\xac"
       "x",
       {'x'}},
      {"utf-8", "smiley is a shape, not a key", "\xe2\x98\xba", {}},
      {"utf-8", "emoji", "\xf0\x9f\x98\x80", {}},
      {"utf-8", "an overlong e acute is no character", "\xe0\x83\xa9", {}},
      {"unknown",
       "focus report ignored",
       "\x1b[I"
       "a",
       {'a'}},
      {"unknown", "cursor report ignored", "\x1b[12;40R", {}},
      {"xterm", "Ctrl-F3", "\x1b[1;5R", {0, 96}},
  });
}

TEST(KeyDecoderTest, LoneEscAfterTimeoutAndTwoEscs) {
  KeyDecoder decoder;
  const TimePoint start{};
  decoder.Feed("\x1b", start);
  EXPECT_EQ(decoder.Next(start), std::nullopt);  // could be the start of a sequence
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), start + KeyDecoder::kEscTimeout);
  EXPECT_EQ(decoder.Next(start + 10ms), std::nullopt);
  EXPECT_EQ(decoder.Next(start + KeyDecoder::kEscTimeout), Character(kEsc));
  // With the Esc handed out nothing is pending, so there is no moment left to wake up for.
  EXPECT_FALSE(decoder.Deadline());

  // A sequence split across two reads within the timeout is one key.
  decoder.Feed("\x1b[", start);
  // The prefix is held back without being lost: the C that comes 3 ms later completes it.
  EXPECT_EQ(decoder.Next(start + 5ms), std::nullopt);
  decoder.Feed("C", start + 8ms);
  EXPECT_EQ(decoder.Next(start + 8ms), Special(kScanRight));

  // A second Esc does not turn the first into an Alt key. The first stands alone, and the second
  // is free to begin a sequence of its own, as in the next line.
  EXPECT_EQ(Codes("\x1b\x1b"), (std::vector<int>{27, 27}));
  EXPECT_EQ(Codes("\x1b\x1b[A"), (std::vector<int>{27, 0, 72}));
  // An unfinished sequence that times out is an Esc and the bytes as typed.
  EXPECT_EQ(Codes("\x1b[1;"), (std::vector<int>{27, '[', '1', ';'}));
}

// After EndOfInput no byte can follow, so the Esc is settled at the very time it arrived. The
// clock stays at start throughout to show that.
TEST(KeyDecoderTest, EndOfInputNeedsNoTimeout) {
  KeyDecoder decoder(true);
  const TimePoint start{};
  decoder.Feed("7\x1b", start);
  decoder.EndOfInput();
  EXPECT_EQ(decoder.Next(start), Character('7'));
  EXPECT_EQ(decoder.Next(start), Character(kEsc));
  EXPECT_TRUE(decoder.empty());
}

TEST(KeyDecoderTest, LineEndsOfAScriptAreReturn) {
  // CR LF counts as one Return, not two, and a lone LF or CR is one each. Without the flag a typed
  // LF stays 10, as the table above has it.
  EXPECT_EQ(Codes("1\n2\r\n3\r", true), (std::vector<int>{'1', 13, '2', 13, '3', 13}));
}

TEST(KeyDecoderTest, BracketedPasteIsText) {
  // Escape sequences inside a paste are not keys; line ends are Return.
  EXPECT_EQ(Codes("a\x1b[200~n\x1b[Ab\r\n\xc3\xa9\x1b[201~\x1b[C"),
            (std::vector<int>{'a', 'n', 27, '[', 'A', 'b', 13, 130, 0, 77}));
}

TEST(KeyDecoderTest, ZeroByteIsCtrlAtInAPasteToo) {
  // A zero byte is never a character code: the key 0 with no scan code does not exist, and
  // the reader would take it for the first half of a special key.
  using namespace std::string_literals;
  // The s suffix keeps the zero byte; a plain literal converted to a string would be empty.
  EXPECT_EQ(Codes("\0"s), (std::vector<int>{0, 3}));
  EXPECT_EQ(Codes("\x1b[200~a\0b\x1b[201~"s), (std::vector<int>{'a', 0, 3, 'b'}));
}

// What terminals speaking the kitty keyboard protocol send once it is on: the same PC key
// presses as the keys give elsewhere, and nothing for what the PC has no key for.
TEST(KeyDecoderTest, KittyKeyboardReportsGiveThePcKeys) {
  // The form is ESC [ key ; modifiers u, the modifiers again 1 plus a sum, now with Super 8 and
  // Num Lock 128 as well. So 133 leaves 132, Num Lock and Ctrl, and must still give Ctrl-A; 9
  // leaves 8, Super, and gives no key. Ctrl keeps a letter's low five bits: 97 becomes 1. A 3
  // after the colon marks a release, which must not count as a second press.
  RunTable({
      {"kitty", "Esc", "\x1b[27u", {27}},
      {"kitty", "Ctrl-C", "\x1b[99;5u", {3}},
      {"kitty", "Ctrl-A", "\x1b[97;5u", {1}},
      {"kitty", "Ctrl-Shift-A", "\x1b[97;6u", {1}},
      {"kitty", "Ctrl-Space", "\x1b[32;5u", {0, 3}},
      {"kitty", "Ctrl-[", "\x1b[91;5u", {27}},
      {"kitty", "Ctrl-1", "\x1b[49;5u", {'1'}},
      {"kitty", "Alt-X", "\x1b[120;3u", {0, 45}},
      {"kitty", "Alt-1", "\x1b[49;3u", {0, 120}},
      {"kitty", "Alt-Shift-Q", "\x1b[113;4u", {0, 16}},
      {"kitty", "Alt-. (no PC code)", "\x1b[46;3u", {'.'}},
      {"kitty", "Shift-A", "\x1b[97;2u", {'A'}},
      {"kitty", "Shift-Enter", "\x1b[13;2u", {13}},
      {"kitty", "Shift-Tab", "\x1b[9;2u", {0, 15}},
      {"kitty", "Ctrl-Backspace", "\x1b[127;5u", {8}},
      {"kitty", "Ctrl-A, Num Lock on", "\x1b[97;133u", {1}},
      {"kitty", "keypad Enter", "\x1b[57414u", {13}},
      {"kitty", "keypad 7", "\x1b[57406u", {'7'}},
      {"kitty", "keypad Left", "\x1b[57417u", {0, 75}},
      {"kitty", "Ctrl keypad Left", "\x1b[57417;5u", {0, 115}},
      {"kitty", "keypad PgDn", "\x1b[57422u", {0, 81}},
      {"kitty", "e acute", "\x1b[233u", {130}},
      {"kitty", "alternate keys", "\x1b[97:65;5u", {1}},
      {"kitty", "F1", "\x1b[P", {0, 59}},
      {"kitty", "F3", "\x1b[13~", {0, 61}},
      {"kitty", "key release", "\x1b[97;5:3u", {}},
      {"kitty", "Super-A", "\x1b[97;9u", {}},
      {"kitty", "Caps Lock", "\x1b[57358u", {}},
      {"kitty", "the answer to its query", "\x1b[?1u", {}},
  });
}

// Its Esc is a whole sequence: no waiting for more bytes, as a lone Esc byte needs.
TEST(KeyDecoderTest, KittyEscActsAtOnce) {
  KeyDecoder decoder;
  const TimePoint start{};
  decoder.Feed("\x1b[27u", start);
  EXPECT_EQ(decoder.Next(start), Character(kEsc));
  decoder.Feed("\x1b", start);
  // The bare byte right after shows the contrast: it is held back at the same moment at which the
  // whole sequence was a key.
  EXPECT_FALSE(decoder.Next(start).has_value());
  EXPECT_EQ(decoder.Next(start + KeyDecoder::kEscTimeout), Character(kEsc));
}

}  // namespace
}  // namespace v5

namespace v5 {
namespace {

using namespace std::chrono_literals;

// Only a whole number of milliseconds in range is taken, zero included, which means no wait.
// Unset, empty, negative, with a unit or too large all fall back to 40 ms.
TEST(KeyDecoderTest, EscWaitFromEscDelay) {
  struct {
    const char* escDelay;
    std::chrono::milliseconds wait;
  } const cases[] = {
      {nullptr, 40ms}, {"", 40ms},   {"200", 200ms}, {"0", 0ms},
      {"25ms", 40ms},  {"-5", 40ms}, {"abc", 40ms},  {"999999999999", 40ms},
  };
  for (const auto& c : cases) {
    // Streaming a null char pointer is undefined, hence the word in its place.
    EXPECT_EQ(EscTimeoutFrom(c.escDelay), c.wait) << (c.escDelay ? c.escDelay : "unset");
  }
}

// With ESCDELAY=200 an Up arrow whose bytes come 60 ms apart stays an Up arrow; the Esc alone
// is Esc once the longer wait has passed.
TEST(KeyDecoderTest, LongerEscWaitKeepsASlowSequenceWhole) {
  KeyDecoder decoder(false, 200ms);
  const KeyDecoder::TimePoint start{};
  decoder.Feed("\x1b", start);
  // With the usual wait of 40 ms the Esc would already be a key by now, and the [ and A would
  // follow as text.
  EXPECT_EQ(decoder.Next(start + 60ms), std::nullopt);
  decoder.Feed("[", start + 60ms);
  EXPECT_EQ(decoder.Next(start + 120ms), std::nullopt);
  decoder.Feed("A", start + 120ms);
  EXPECT_EQ(decoder.Next(start + 120ms), Special(kScanUp));
  decoder.Feed("\x1b", start + 1s);
  EXPECT_EQ(*decoder.Deadline(), start + 1s + 200ms);
  // The wait ends exactly at the deadline: nothing at 199 ms, the Esc at 200.
  EXPECT_EQ(decoder.Next(start + 1s + 199ms), std::nullopt);
  EXPECT_EQ(decoder.Next(start + 1s + 200ms), Character(kEsc));
}

}  // namespace
}  // namespace v5
