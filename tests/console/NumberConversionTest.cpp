#include <gtest/gtest.h>

#include <string>

#include "console/NumberEntry.h"

namespace v5 {
namespace {

struct Case {
  std::string text;
  int16_t code;
  int32_t value;
};

// Each text is a kept text, as ReadLine hands it over.
const Case kCases[] = {
    // Empty, blanks, signs.
    {"", 1, 0},
    {" 7", 0, 7},
    {"7 ", 2, 0},
    {"  ", 3, 0},
    {"\t7", 1, 0},  // only the blank is skipped
    {"-5", 0, -5},
    {"+5", 0, 5},
    {"-", 2, 0},
    {"+-5", 2, 0},
    {"- 5", 2, 0},
    {"12", 0, 12},
    {"9e", 3, 0},
    // Four characters kept.
    {"9999", 0, 9999},
    {"9.99", 0, 9},
    {"99.9", 0, 99},
    {"-7.9", 0, -7},
    {"-0.5", 0, 0},
    {"-0", 0, 0},
    {"-999", 0, -999},
    {".5", 1, 0},
    {"5.", 3, 0},
    {"5.e1", 3, 0},
    {"1e3", 0, 1000},
    {"1E3", 0, 1000},
    {"1e", 3, 0},
    {"1e+", 4, 0},
    {"1e-", 4, 0},
    {"1e+3", 0, 1000},
    {"12ab", 3, 0},
    {"1ex", 3, 0},  // no exponent digits: the x fails at the end test
    {"1e99", 5, 0},
    {"7e4", 0, 70000},
    {"5e-1", 0, 0},
    {"15e-1", 0, 1},
    {"-15e-1", 0, -1},
    {"0.001", 0, 0},
    // Values that binary floating point would round across a whole value.
    {"0.29e2", 0, 29},
    {"1.15e2", 0, 115},
    {"2.3e1", 0, 23},
    {"9.999999999999999999e0", 0, 9},
    {"1.0000000000000000001e1", 0, 10},
    {"3e9", 4, 0},
    {"1e10", 5, 0},
    {"0e63", 0, 0},
    {"0e64", 5, 0},
    {"1e63", 5, 0},  // a legal exponent, a whole value out of range
    {"5e-63", 0, 0},
    {"5e-64", 6, 0},
    // The hexadecimal exponent.
    {"1e$3", 0, 1000},
    {"1e$A", 5, 0},  // 10^10
    {"1e$", 4, 0},
    {"1e+$2", 0, 100},
    {"1e-$1", 0, 0},
    {"1e$g", 4, 0},
    {"1e$3F", 6, 0},  // 63 is legal, the value is not
    {"1e$40", 6, 0},
    {"0e$3f", 0, 0},
    // The boundaries of the 32-bit value.
    {"2147483647", 0, 2147483647},
    {"-2147483647", 0, -2147483647},
    {"2147483648", 11, 0},
    {"-2147483648", 12, 0},
    {"2147483647.9", 0, 2147483647},
    {"21474836479e-1", 0, 2147483647},
    {"21474836480e-1", 15, 0},
    {"0000000000002147483647", 0, 2147483647},
    {"99999999999", 12, 0},
    // Characters beyond the ASCII range never make a number.
    {"1\xe9", 2, 0},
};

TEST(NumberConversionTest, Table) {
  for (const Case& c : kCases) {
    EXPECT_EQ(ConvertNumber(c.text), (NumberEntry{c.code, c.value})) << "text \"" << c.text << '"';
  }
}

}  // namespace
}  // namespace v5
