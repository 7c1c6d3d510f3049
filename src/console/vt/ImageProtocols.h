#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace v5 {

// A PNG file shown over `columns` x `rows` cells from the cursor on, which stays where it is,
// in kitty's graphics protocol (its PNG format, sent in pieces of 4096 bytes, without answers).
std::string KittyImage(const std::vector<uint8_t>& png, int columns, int rows);

// A PNG file shown over `columns` x `rows` cells from the cursor on, as an iTerm2 inline file.
std::string ITerm2Image(const std::vector<uint8_t>& png, int columns, int rows);

// The bytes in base64, with padding.
std::string Base64(const std::vector<uint8_t>& bytes);

}  // namespace v5
