#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace v5 {

// The bytes as a zlib stream (RFC 1950) of one deflate block with the fixed codes (RFC 1951),
// repeats found within the last 32 KiB: enough for pictures of few colours, which repeat a lot.
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data);

// The CRC-32 of the bytes, as PNG chunks carry it, continued from `crc` (0 to start).
uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);

}  // namespace v5
