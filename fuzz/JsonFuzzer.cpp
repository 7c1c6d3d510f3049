// Any bytes either parse or are refused with a ParseError; a parsed string quotes and parses
// back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "savetool/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const v5::json::Value value = v5::json::Parse(text);
    if (value.type == v5::json::Value::Type::kString &&
        v5::json::Parse(v5::json::Quote(value.text)).text != value.text) {
      std::abort();
    }
  } catch (const v5::json::ParseError&) {
  }
  return 0;
}
