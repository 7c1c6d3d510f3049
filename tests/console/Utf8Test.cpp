#include <gtest/gtest.h>

#include "console/Utf8.h"

namespace v5 {
namespace {

using Kind = Utf8Character::Kind;

TEST(Utf8Test, EncodesAndDecodesEveryLength) {
  for (const char32_t point : {U'A', U'\u00E9', U'\u2591', U'\U0001F600', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, point);
    const Utf8Character decoded = DecodeUtf8Character(bytes + "tail");
    EXPECT_EQ(decoded.kind, Kind::kComplete);
    EXPECT_EQ(decoded.point, point);
    EXPECT_EQ(decoded.length, bytes.size());
  }
}

TEST(Utf8Test, TellsIncompleteFromInvalid) {
  struct {
    std::string_view bytes;
    Kind kind;
  } const cases[] = {
      {"\xE2\x96", Kind::kIncomplete},       // ░ cut short
      {"\xF0", Kind::kIncomplete},           //
      {"", Kind::kIncomplete},               //
      {"\x80", Kind::kInvalid},              // a continuation byte alone
      {"\xC0\xAF", Kind::kInvalid},          // overlong '/'
      {"\xE0\x80", Kind::kInvalid},          // overlong, known from the second byte
      {"\xED\xA0\x80", Kind::kInvalid},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::kInvalid},  // beyond U+10FFFF
      {"\xE2\x41", Kind::kInvalid},          // the lead of a character without its rest
      {"\xFF", Kind::kInvalid},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8Character(c.bytes).kind, c.kind) << testing::PrintToString(c.bytes);
  }
  EXPECT_TRUE(IsUtf8("Ren\xC3\xA9\x65"));
  EXPECT_FALSE(IsUtf8("Ren\xC3"));
}

}  // namespace
}  // namespace v5
