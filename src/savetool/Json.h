#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace v5::json {

struct Member;

// A parsed JSON document. Numbers keep their text, so that a whole number of any size is
// judged by whoever reads it rather than rounded on the way in; strings are UTF-8.
struct Value {
  enum class Type { kNull, kBoolean, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  std::string text;  // the number as written, or the string's contents
  std::vector<Value> elements;
  // Members in the order they were written; the parser refuses a name given twice.
  std::vector<Member> members;
};

struct Member {
  std::string name;
  Value value;
};

// A document that breaks the JSON grammar; says where, counted in lines and columns from 1.
class ParseError : public std::runtime_error {
 public:
  ParseError(const std::string& what, int line, int column);
  int line() const { return line_; }
  int column() const { return column_; }

 private:
  int line_;
  int column_;
};

// Parses exactly one JSON value with nothing but white space around it, and before it, at the
// very start, the UTF-8 byte-order mark that some editors write (older Notepad). Strict: no
// comments, no trailing commas, no single quotes, no control characters or invalid UTF-8 in
// strings, no lone surrogates, no leading zeros, nesting at most kMaxDepth deep.
inline constexpr int kMaxDepth = 64;
Value Parse(const std::string& document);

// The string as a JSON string literal in ASCII: quotes, backslashes, control characters and
// every character beyond ASCII are escaped. The input is taken as UTF-8.
std::string Quote(const std::string& utf8);

}  // namespace v5::json
