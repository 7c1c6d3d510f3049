// Feeds arbitrary kept texts to ConvertNumber: it must never crash, a failure must name a
// position inside the text or just behind it with value 0, and every text that is a number in
// range must convert to exactly what a slow decimal-string reference computes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "console/NumberEntry.h"

namespace {

std::string StripLeadingZeros(std::string digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

int ExponentValue(const std::string& digits, int base) {
  // Returns 64 for anything of 64 or more; digits are already known to be valid.
  const std::string significant = StripLeadingZeros(digits);
  if (significant.size() > 2) return 64;
  const int value = significant.empty() ? 0 : std::stoi(significant, nullptr, base);
  return value > 64 ? 64 : value;
}

// The whole value of a text, by the grammar and with string arithmetic, or nothing when the
// text is not a number or its whole value is 2^31 or more in magnitude.
std::optional<int64_t> Reference(const std::string& text) {
  static const std::regex kNumber(
      R"(^ *([+-]?)([0-9]+)(?:\.([0-9]+))?(?:[eE]([+-]?)(?:([0-9]+)|\$([0-9A-Fa-f]+)))?$)");
  std::smatch m;
  if (!std::regex_match(text, m, kNumber)) return std::nullopt;
  const bool negative = m[1] == "-";
  const std::string whole = m[2];
  const std::string fraction = m[3];
  int exponent = 0;
  if (m[5].matched) exponent = ExponentValue(m[5], 10);
  if (m[6].matched) exponent = ExponentValue(m[6], 16);
  if (exponent >= 64) return std::nullopt;
  if (m[4] == "-") exponent = -exponent;

  // Move the decimal point: the digits, then the point exponent places to the right.
  std::string digits = whole + fraction;
  const long pointAt = static_cast<long>(whole.size()) + exponent;
  std::string integerPart;
  if (pointAt >= static_cast<long>(digits.size())) {
    integerPart =
        digits + std::string(static_cast<size_t>(pointAt - static_cast<long>(digits.size())), '0');
  } else if (pointAt > 0) {
    integerPart = digits.substr(0, static_cast<size_t>(pointAt));
  }
  integerPart = StripLeadingZeros(integerPart);
  const std::string limit = "2147483648";
  if (integerPart.size() > limit.size() ||
      (integerPart.size() == limit.size() && integerPart >= limit)) {
    return std::nullopt;
  }
  const int64_t magnitude = integerPart.empty() ? 0 : std::stoll(integerPart);
  return negative ? -magnitude : magnitude;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Kept texts come from a line of at most 126 characters; longer ones add nothing.
  if (size > 200) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const v5::NumberEntry result = v5::ConvertNumber(text);
  const std::optional<int64_t> expected = Reference(text);
  if (result.code == 0) {
    if (!expected || *expected != result.value) std::abort();
  } else {
    if (expected) std::abort();
    if (result.value != 0 || result.code < 1 || result.code > static_cast<int>(size) + 1) {
      std::abort();
    }
  }
  return 0;
}
