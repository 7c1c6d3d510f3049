/*
 * Tests the JSON reader and the string quoting that must agree with it. Parse turns text into a
 * tree of Value nodes or throws ParseError with a line, a column and a message. The tests cover
 * accepted values, refused texts, error positions and the byte-order mark, and the last one sends
 * Quote's output back through Parse.
 */
#include <gtest/gtest.h>

#include "console/Utf8.h"
#include "savetool/Json.h"

namespace v5::json {
namespace {

TEST(JsonTest, ParsesEveryKindOfValue) {
  const Value document = Parse(
      " {\"a\": [1, -0, 2.5e-3, true, false, null], \"b\\n\\u00e9\\ud83d\\ude00\": {}, "
      "\"c\": \"x\\\"\\\\\\/\\b\\f\\r\\t\"}\n");
  ASSERT_EQ(document.type, Value::Type::kObject);
  ASSERT_EQ(document.members.size(), 3u);
  const Value& a = document.members[0].value;
  ASSERT_EQ(a.elements.size(), 6u);
  // Numbers are checked as the text they were written in, so the sign of -0 and the exponent form
  // survive.
  EXPECT_EQ(a.elements[1].text, "-0");
  EXPECT_EQ(a.elements[2].text, "2.5e-3");
  EXPECT_TRUE(a.elements[3].boolean);
  EXPECT_EQ(a.elements[5].type, Value::Type::kNull);
  EXPECT_EQ(document.members[1].name, "b\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(document.members[2].value.text, "x\"\\/\b\f\r\t");
}

TEST(JsonTest, RefusesMalformedDocuments) {
  const std::string deep(kMaxDepth + 1, '[');
  // Besides broken syntax, the list holds a repeated member name, lone surrogates, and bytes that
  // are not UTF-8: C0 AF is an overlong form, ED A0 80 an encoded surrogate, E2 82 a cut-off
  // sequence.
  const char* const malformed[] = {
      "",
      " ",
      "{",
      "}",
      "{\"a\":1,}",
      "[1,]",
      "[1 2]",
      "{'a':1}",
      "{a:1}",
      "{\"a\" 1}",
      "{\"a\":1 \"b\":2}",
      "{\"a\":1,\"a\":2}",
      "1 2",
      "01",
      "-",
      "1.",
      ".5",
      "1e",
      "+1",
      "0x10",
      "tru",
      "nul",
      "True",
      "\"abc",
      "\"\\x41\"",
      "\"\\u12\"",
      "\"a\nb\"",
      "\"\t\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\xFF\"",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xE2\x82\"",
      "/*c*/1",
      "// c\n1",
      "NaN",
      "[1]]",
  };
  for (const char* text : malformed) {
    EXPECT_THROW(Parse(text), ParseError) << "accepted: " << text;
  }
  // The brackets are balanced, so depth is the only reason to refuse this; exactly kMaxDepth
  // levels must still pass.
  EXPECT_THROW(Parse(deep + std::string(kMaxDepth + 1, ']')), ParseError);
  const std::string deepest(kMaxDepth, '[');
  EXPECT_NO_THROW(Parse(deepest + std::string(kMaxDepth, ']')));
}

TEST(JsonTest, ErrorsTellLineAndColumn) {
  try {
    Parse("{\n  \"a\": 1,\n  \"b\" 2\n}");
    FAIL() << "accepted";
  } catch (const ParseError& error) {
    EXPECT_EQ(error.line(), 3);
    // Both counts start at 1, and the error points past the blank at the 2 that stands where the
    // colon belongs.
    EXPECT_EQ(error.column(), 7);
    EXPECT_STREQ(error.what(), "expected ':'");
  }
}

// Older Notepad writes a byte-order mark before UTF-8 text: at the very start it is no part of
// the document, which it leaves as it is; anywhere else it is text that JSON has no place for.
TEST(JsonTest, ByteOrderMarkAtTheStartIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  const Value value = Parse(mark + "{\r\n  \"gold\": 12\r\n}\r\n");
  ASSERT_EQ(value.type, Value::Type::kObject);
  ASSERT_EQ(value.members.size(), 1u);
  EXPECT_EQ(value.members[0].name, "gold");
  EXPECT_EQ(value.members[0].value.text, "12");
  EXPECT_EQ(Parse(mark + "\"\xEF\xBB\xBF\"").text, mark);  // inside a string it is a character
  // Only one mark is skipped, so a second one is refused, and a mark alone leaves an empty
  // document.
  for (const std::string& misplaced : {" " + mark + "{}", "{}" + mark, mark + mark + "{}", mark}) {
    EXPECT_THROW(Parse(misplaced), ParseError) << "accepted: " << misplaced;
  }
  try {
    Parse(mark + "{\"a\" 1}");
    FAIL() << "accepted";
  } catch (const ParseError& error) {
    EXPECT_EQ(error.line(), 1);
    EXPECT_EQ(error.column(), 6);  // counted from after the mark
  }
}

TEST(JsonTest, QuotedStringsReadBackTheSame) {
  std::string all;
  // Starts at 0, so the string holds a NUL and every control character; U+1F600, added after the
  // loop, needs a surrogate pair when escaped.
  for (char32_t c = 0; c < 0x180; ++c) AppendUtf8(all, c);
  AppendUtf8(all, 0x1F600);
  const std::string quoted = Quote(all);
  // DEL (0x7F) must be escaped too. Bytes from 0x80 up fail whether char is signed or not.
  for (const char c : quoted) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "not ASCII: " << int(c);
  EXPECT_EQ(Parse(quoted).text, all);
  EXPECT_EQ(Quote("a\"b\\c\x01"), "\"a\\\"b\\\\c\\u0001\"");
}

}  // namespace
}  // namespace v5::json
