#pragma once

#include <string>
#include <string_view>

namespace v5 {

// Windows speaks UTF-16 in its wide-character calls; the program keeps its text, paths
// included, in UTF-8. Ill-formed input becomes U+FFFD rather than being cut off.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace v5
