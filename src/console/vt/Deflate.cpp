/*
 * Compresses bytes into a zlib stream and computes the CRC-32. ZlibCompress walks the input once:
 * at each position it follows a chain of earlier positions with the same three-byte hash, then
 * writes the longest repeat through Match or a single byte through FixedSymbol. Both write through
 * one BitWriter, which appends whole bytes to the output vector, so it must be flushed before the
 * checksum bytes are appended directly.
 */
#include "console/vt/Deflate.h"

#include <algorithm>
#include <array>

namespace v5 {
namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 64;  // candidates tried for each position

// Entry i belongs to symbol 257 + i: the shortest length it stands for, and below it the number of
// extra bits that are added to that length.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits written from the least significant end of each byte, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      if (((value >> i) & 1) != 0) current_ |= static_cast<uint8_t>(1 << filled_);
      if (++filled_ == 8) Flush();
    }
  }
  // A Huffman code, which deflate writes from its most significant bit.
  void Code(uint32_t code, int length) {
    // Sent bit by bit because Bits would put the lowest bit first: code 110 of length 3 goes out
    // as 1, 1, 0.
    for (int i = length - 1; i >= 0; --i) Bits((code >> i) & 1, 1);
  }
  void Flush() {
    // On a byte boundary there is nothing to pad; otherwise the unused high bits stay zero.
    if (filled_ == 0) return;
    out_.push_back(current_);
    current_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint8_t current_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code of a symbol from 0 to 287.
void FixedSymbol(BitWriter& bits, int symbol) {
  if (symbol < 144) {
    bits.Code(static_cast<uint32_t>(0x30 + symbol), 8);
  } else if (symbol < 256) {
    bits.Code(static_cast<uint32_t>(0x190 + symbol - 144), 9);
  } else if (symbol < 280) {
    bits.Code(static_cast<uint32_t>(symbol - 256), 7);
  } else {
    bits.Code(static_cast<uint32_t>(0xC0 + symbol - 280), 8);
  }
}

void Match(BitWriter& bits, int length, int distance) {
  // Searches down from the largest base, so length must be 3 to 258 and distance 1 to 32768, or an
  // index would run below 0. Length 20 gives symbol 269 (base 19) and 1 in two extra bits;
  // distance 100 gives code 13 (base 97) and 3 in five.
  int code = 28;
  while (kLengthBase[static_cast<size_t>(code)] > length) --code;
  FixedSymbol(bits, 257 + code);
  bits.Bits(static_cast<uint32_t>(length - kLengthBase[static_cast<size_t>(code)]),
            kLengthExtra[static_cast<size_t>(code)]);
  int distanceCode = 29;
  while (kDistanceBase[static_cast<size_t>(distanceCode)] > distance) --distanceCode;
  bits.Code(static_cast<uint32_t>(distanceCode), 5);
  bits.Bits(static_cast<uint32_t>(distance - kDistanceBase[static_cast<size_t>(distanceCode)]),
            kDistanceExtra[static_cast<size_t>(distanceCode)]);
}

uint32_t Hash(const uint8_t* at) {
  // Reads three bytes, so callers check that they exist. Different bytes may share a hash; the
  // search compares the bytes themselves.
  const uint32_t value = uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2];
  return (value * 2654435761u) >> (32 - kHashBits);
}

uint32_t Adler32(std::span<const uint8_t> data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

}  // namespace

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data) {
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window; the check bits
  BitWriter bits(out);
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // with the fixed codes

  const int size = static_cast<int>(data.size());
  // The latest position for each hash, -1 for none; `previous` links each position to the one
  // before it with the same hash, in a ring of the window's size.
  std::vector<int> head(size_t{1} << kHashBits, -1);
  std::vector<int> previous(kWindow, -1);
  auto insert = [&](int at) {
    if (at + kMinMatch > size) return;
    const uint32_t hash = Hash(&data[static_cast<size_t>(at)]);
    // The old head must be saved before it is overwritten, or the chain is lost.
    previous[static_cast<size_t>(at % kWindow)] = head[hash];
    head[hash] = at;
  };
  for (int at = 0; at < size;) {
    int bestLength = 0, bestDistance = 0;
    if (at + kMinMatch <= size) {
      int candidate = head[Hash(&data[static_cast<size_t>(at)])];
      // Keeps the comparison below from reading past the end of the data.
      const int longest = std::min(kMaxMatch, size - at);
      for (int chain = 0; chain < kMaxChain && candidate >= 0 && at - candidate <= kWindow;
           ++chain) {
        int length = 0;
        // A repeat may run into the bytes it is copied to: ten equal bytes become one literal and
        // a match of length 9 at distance 1.
        while (length < longest && data[static_cast<size_t>(candidate + length)] ==
                                       data[static_cast<size_t>(at + length)])
          ++length;
        // Candidates come nearest first, so among equal lengths the smaller distance stays, which
        // never takes more extra bits.
        if (length > bestLength) bestLength = length, bestDistance = at - candidate;
        if (length == longest) break;
        const int next = previous[static_cast<size_t>(candidate % kWindow)];
        if (next >= candidate) break;  // the slot was taken by a later position
        candidate = next;
      }
    }
    if (bestLength >= kMinMatch) {
      Match(bits, bestLength, bestDistance);
      // Positions inside the match are entered too, so that later repeats can start there. This
      // comes after the search, or a position would find itself at distance 0.
      for (int i = 0; i < bestLength; ++i) insert(at + i);
      at += bestLength;
    } else {
      FixedSymbol(bits, data[static_cast<size_t>(at)]);
      insert(at);
      ++at;
    }
  }
  // Written for empty input as well, which thus gives a valid block with no data.
  FixedSymbol(bits, 256);  // the end of the block
  bits.Flush();
  const uint32_t check = Adler32(data);
  // The checksum covers the uncompressed bytes and goes out highest byte first.
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(check >> shift));
  return out;
}

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc) {
  static const std::array<uint32_t, 256> kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  // Undoes the inversion at the end of the previous call, so a CRC can be continued piece by
  // piece; empty data returns `crc` unchanged.
  crc = ~crc;
  for (uint8_t byte : data) crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace v5
