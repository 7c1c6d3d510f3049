#include "console/NumberEntry.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "console/LineEntry.h"

namespace v5 {
namespace {

// An exponent as written must stay below this in magnitude.
constexpr int kExponentLimit = 64;
// Only the first ten significant digits can reach the whole value: with more whole digits
// than that the number is 10^10 or more and out of range anyway.
constexpr int kMaxWholeDigits = 10;
constexpr uint64_t kValueLimit = uint64_t{1} << 31;

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

int HexDigit(char ch) {
  if (IsDigit(ch)) return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// The digits of whole part and fraction as one integer, kept exactly as far as they matter.
struct Significand {
  std::string leading;  // the first significant digits, at most kMaxWholeDigits of them
  int64_t count = 0;    // how many significant digits there are in all

  void Add(char digit) {
    if (count == 0 && digit == '0') return;
    if (static_cast<int>(leading.size()) < kMaxWholeDigits) leading.push_back(digit);
    ++count;
  }
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return p_ >= text_.size(); }
  char Current() const { return text_[p_]; }
  void Advance() { ++p_; }
  bool Take(char a, char b) {
    if (AtEnd() || (Current() != a && Current() != b)) return false;
    Advance();
    return true;
  }
  NumberEntry FailHere() const {
    constexpr size_t kLastPosition = std::numeric_limits<int16_t>::max();
    return NumberEntry{static_cast<int16_t>(std::min(p_ + 1, kLastPosition)), 0};
  }

 private:
  std::string_view text_;
  size_t p_ = 0;  // counted from 0 here; positions reported are counted from 1
};

// Reads the exponent's digits (decimal, or hexadecimal behind "$") with the value saturated
// at the limit, so that long runs of digits cannot overflow.
bool ReadExponentDigits(Scanner& scan, int& exponent) {
  int base = 10;
  if (!scan.AtEnd() && scan.Current() == '$') {
    scan.Advance();
    if (scan.AtEnd()) return false;
    base = 16;
  }
  exponent = 0;
  while (!scan.AtEnd()) {
    const int digit = base == 16 ? HexDigit(scan.Current())
                                 : (IsDigit(scan.Current()) ? scan.Current() - '0' : -1);
    if (digit < 0) break;
    exponent = std::min(exponent * base + digit, kExponentLimit);
    scan.Advance();
  }
  return true;
}

// The magnitude of significand x 10^power cut toward zero, or nothing when it is 2^31 or more.
std::optional<uint64_t> WholeMagnitude(const Significand& digits, int64_t power) {
  if (digits.count == 0) return 0;
  const int64_t wholeDigits = digits.count + power;
  if (wholeDigits <= 0) return 0;
  if (wholeDigits > kMaxWholeDigits) return std::nullopt;
  uint64_t magnitude = 0;
  for (int64_t i = 0; i < wholeDigits; ++i) {
    const char digit = i < static_cast<int64_t>(digits.leading.size())
                           ? digits.leading[static_cast<size_t>(i)]
                           : '0';
    magnitude = magnitude * 10 + static_cast<uint64_t>(digit - '0');
  }
  if (magnitude >= kValueLimit) return std::nullopt;
  return magnitude;
}

}  // namespace

NumberEntry ConvertNumber(std::string_view text) {
  Scanner scan(text);
  while (!scan.AtEnd() && scan.Current() == ' ') scan.Advance();
  const bool negative = !scan.AtEnd() && scan.Current() == '-';
  scan.Take('+', '-');

  Significand digits;
  if (scan.AtEnd() || !IsDigit(scan.Current())) return scan.FailHere();
  while (!scan.AtEnd() && IsDigit(scan.Current())) {
    digits.Add(scan.Current());
    scan.Advance();
  }

  int64_t fractionDigits = 0;
  if (scan.Take('.', '.')) {
    if (scan.AtEnd() || !IsDigit(scan.Current())) return scan.FailHere();
    while (!scan.AtEnd() && IsDigit(scan.Current())) {
      digits.Add(scan.Current());
      ++fractionDigits;
      scan.Advance();
    }
  }

  int exponent = 0;
  if (scan.Take('E', 'e')) {
    if (scan.AtEnd()) return scan.FailHere();
    const bool negativeExponent = !scan.AtEnd() && scan.Current() == '-';
    if (scan.Take('+', '-') && scan.AtEnd()) return scan.FailHere();
    if (!ReadExponentDigits(scan, exponent)) return scan.FailHere();
    if (exponent >= kExponentLimit) return scan.FailHere();
    if (negativeExponent) exponent = -exponent;
  }

  if (!scan.AtEnd()) return scan.FailHere();

  // Too large a whole value fails at the position behind the number.
  const std::optional<uint64_t> magnitude = WholeMagnitude(digits, exponent - fractionDigits);
  if (!magnitude) return scan.FailHere();
  const auto value = static_cast<int32_t>(*magnitude);
  return NumberEntry{0, negative ? -value : value};
}

NumberEntry ReadNumber(Console& console, int maxChars) {
  return ConvertNumber(ReadLine(console, maxChars));
}

}  // namespace v5
