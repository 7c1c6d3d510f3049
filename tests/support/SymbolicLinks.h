#pragma once

namespace v5::test {

// Whether the tests can make symbolic links where they run. MinGW's C++ library makes none on
// Windows (and Wine would keep none), so there the tests of links are skipped.
constexpr bool kCanMakeSymbolicLinks =
#ifdef _WIN32
    false;
#else
    true;
#endif

}  // namespace v5::test
