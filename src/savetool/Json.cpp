/*
 * Reads a JSON document into a tree of Value objects, and writes single strings as JSON. Parse
 * runs a Parser over the text once: Document calls ParseValue, which picks a method by the next
 * character, and arrays and objects call it again for what they hold. They all advance one shared
 * position_, and the first error ends the run in Fail, which derives the line and column from that
 * position. Quote works by itself and needs no Parser.
 */
#include "savetool/Json.h"

#include <cstdio>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "console/Utf8.h"
#include "savetool/Echo.h"

namespace v5::json {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Good for one call of Document, as nothing sets position_ back to the start afterwards. It holds
// only a reference to the text, which must outlive it.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  Value Document() {
    // A byte-order mark, which some editors put before UTF-8 text, is not part of the document:
    // lines and columns count from after it.
    if (std::string_view(text_).starts_with(kByteOrderMark))
      position_ = start_ = kByteOrderMark.size();
    SkipWhiteSpace();
    Value value = ParseValue(0);
    SkipWhiteSpace();
    if (!AtEnd()) Fail("unexpected text after the JSON value");
    return value;
  }

 private:
  bool AtEnd() const { return position_ >= text_.size(); }
  // Gives '\0' at the end, so callers can compare without testing AtEnd first. A zero byte in the
  // text looks the same, so ParseString has to ask AtEnd itself.
  char Peek() const { return AtEnd() ? '\0' : text_[position_]; }

  [[noreturn]] void Fail(const std::string& what) const {
    int line = 1;
    int column = 1;
    for (size_t i = start_; i < position_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw ParseError(what, line, column);
  }

  void SkipWhiteSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
      ++position_;
    }
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++position_;
  }

  // The depth is the number of arrays and objects around this value, and only an opening bracket
  // or brace raises it. Checking it against kMaxDepth bounds the recursion.
  Value ParseValue(int depth) {
    if (AtEnd()) Fail("unexpected end of the document");
    switch (Peek()) {
      case '{':
        return ParseObject(depth + 1);
      case '[':
        return ParseArray(depth + 1);
      case '"': {
        Value value;
        value.type = Value::Type::kString;
        value.text = ParseString();
        return value;
      }
      case 't':
        return ParseWord("true", Value::Type::kBoolean, true);
      case 'f':
        return ParseWord("false", Value::Type::kBoolean, false);
      case 'n':
        return ParseWord("null", Value::Type::kNull, false);
      default:
        if (Peek() == '-' || IsDigit(Peek())) return ParseNumber();
        Fail("expected a JSON value");
    }
  }

  Value ParseWord(const char* word, Value::Type type, bool boolean) {
    const std::string expected(word);
    // Only the start is compared: trueish yields true, and the caller then fails on the rest.
    if (text_.compare(position_, expected.size(), expected) != 0) Fail("expected a JSON value");
    position_ += expected.size();
    Value value;
    value.type = type;
    value.boolean = boolean;
    return value;
  }

  Value ParseNumber() {
    const size_t start = position_;
    if (Peek() == '-') ++position_;
    if (Peek() == '0') {
      ++position_;
      if (IsDigit(Peek())) Fail("a number may not start with 0");
    } else if (IsDigit(Peek())) {
      while (IsDigit(Peek())) ++position_;
    } else {
      Fail("expected a digit");
    }
    if (Peek() == '.') {
      ++position_;
      if (!IsDigit(Peek())) Fail("expected a digit after the decimal point");
      while (IsDigit(Peek())) ++position_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++position_;
      if (Peek() == '+' || Peek() == '-') ++position_;
      if (!IsDigit(Peek())) Fail("expected a digit in the exponent");
      while (IsDigit(Peek())) ++position_;
    }
    Value value;
    value.type = Value::Type::kNumber;
    // The number stays as spelled, 1.50 as 1.50, so nothing is rounded here and converting it is
    // left to whoever reads the Value.
    value.text = text_.substr(start, position_ - start);
    return value;
  }

  char32_t ParseHex4() {
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(Peek());
      if (digit < 0) Fail("expected four hexadecimal digits after \\u");
      unit = unit * 16 + static_cast<char32_t>(digit);
      ++position_;
    }
    return unit;
  }

  char32_t ParseUnicodeEscape() {
    const char32_t first = ParseHex4();
    if (first >= 0xDC00 && first <= 0xDFFF) Fail("a low surrogate without its high surrogate");
    if (first < 0xD800 || first > 0xDBFF) return first;
    if (text_.compare(position_, 2, "\\u") != 0) Fail("a high surrogate without its low one");
    position_ += 2;
    const char32_t second = ParseHex4();
    if (second < 0xDC00 || second > 0xDFFF) Fail("a high surrogate without its low one");
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }

  // Copies one UTF-8 character of the document, checking that it is well formed.
  void CopyUtf8Character(std::string& out) {
    const Utf8Character character = DecodeUtf8Character(std::string_view(text_).substr(position_));
    if (character.kind != Utf8Character::Kind::kComplete) Fail("invalid UTF-8 in a string");
    out.append(text_, position_, character.length);
    position_ += character.length;
  }

  std::string ParseString() {
    Expect('"');
    std::string out;
    while (true) {
      if (AtEnd()) Fail("a string that does not end");
      const char c = Peek();
      if (c == '"') {
        ++position_;
        return out;
      }
      // The cast keeps bytes from 0x80 up, which belong to UTF-8 characters, from counting as
      // negative where char is signed.
      if (static_cast<unsigned char>(c) < 0x20) Fail("a control character in a string");
      if (c != '\\') {
        CopyUtf8Character(out);
        continue;
      }
      ++position_;
      const char escape = Peek();
      ++position_;
      switch (escape) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          AppendUtf8(out, ParseUnicodeEscape());
          break;
        default:
          // Back to the character behind the backslash, so that the error points at it.
          --position_;
          Fail("an unknown escape in a string");
      }
    }
  }

  Value ParseArray(int depth) {
    if (depth > kMaxDepth) Fail("nested too deeply");
    Expect('[');
    Value value;
    value.type = Value::Type::kArray;
    SkipWhiteSpace();
    // The empty array is settled before the loop, so inside the loop a value must follow each
    // comma and [1,] is refused.
    if (Peek() == ']') {
      ++position_;
      return value;
    }
    while (true) {
      SkipWhiteSpace();
      value.elements.push_back(ParseValue(depth));
      SkipWhiteSpace();
      if (Peek() == ']') {
        ++position_;
        return value;
      }
      Expect(',');
    }
  }

  Value ParseObject(int depth) {
    if (depth > kMaxDepth) Fail("nested too deeply");
    Expect('{');
    Value value;
    value.type = Value::Type::kObject;
    SkipWhiteSpace();
    if (Peek() == '}') {
      ++position_;
      return value;
    }
    std::unordered_set<std::string> names;
    while (true) {
      SkipWhiteSpace();
      if (Peek() != '"') Fail("expected a member name in double quotes");
      const size_t nameStart = position_;
      std::string name = ParseString();
      if (!names.insert(name).second) {
        position_ = nameStart;
        Fail("the member \"" + save::Echo(name) + "\" is given twice");
      }
      SkipWhiteSpace();
      Expect(':');
      SkipWhiteSpace();
      value.members.push_back({std::move(name), ParseValue(depth)});
      SkipWhiteSpace();
      if (Peek() == '}') {
        ++position_;
        return value;
      }
      Expect(',');
    }
  }

  const std::string& text_;
  size_t start_ = 0;  // where the document starts: after a byte-order mark
  size_t position_ = 0;
};

}  // namespace

ParseError::ParseError(const std::string& what, int line, int column)
    : std::runtime_error(what), line_(line), column_(column) {}

Value Parse(const std::string& document) {
  return Parser(document).Document();
}

std::string Quote(const std::string& utf8) {
  std::vector<char32_t> codePoints;
  // The whole string is checked first, so that the loop meets only complete characters. Without
  // that, one bad byte would leave no code point to write.
  if (IsUtf8(utf8)) {
    for (std::string_view rest = utf8; !rest.empty();) {
      const Utf8Character character = DecodeUtf8Character(rest);
      codePoints.push_back(character.point);
      rest.remove_prefix(character.length);
    }
  } else {
    // Not text at all: each byte stands for itself.
    for (const char byte : utf8) codePoints.push_back(static_cast<unsigned char>(byte));
  }
  std::string out = "\"";
  char escape[16];
  for (const char32_t c : codePoints) {
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c < 0x10000) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      const char32_t v = c - 0x10000;
      std::snprintf(escape, sizeof escape, "\\u%04x\\u%04x",
                    static_cast<unsigned>(0xD800 + (v >> 10)),
                    static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
      out += escape;
    }
  }
  return out + "\"";
}

}  // namespace v5::json
