// The PNG encoder, checked by reading its files back with an inflater of the test's own for
// the fixed codes the encoder uses; the file viewers and terminals read them as well.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <stdexcept>
#include <string>

#include "console/vt/Deflate.h"
#include "console/vt/PngEncoder.h"

namespace v5 {
namespace {

// Reads deflate data from the lowest bit of each byte up. Numbers are stored lowest bit first and
// come from Bits; Huffman codes are stored highest bit first and come from Symbol and Reversed.
// The position only moves forward, so calls must follow the order of the stream.
class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> data) : data_(data) {}
  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at_) {
      // Damaged data ends the test with an exception instead of a read outside the span.
      if (at_ / 8 >= data_.size()) throw std::runtime_error("past the end");
      value |= static_cast<uint32_t>((data_[at_ / 8] >> (at_ % 8)) & 1) << i;
    }
    return value;
  }
  // A fixed-code literal or length symbol, read a bit at a time from its first bit.
  int Symbol() {
    // The length has to be tested with the value, as the ranges only make sense at their own
    // length. For 'A' (65) the code is 0x71: after seven bits it is 0x38, above 0x17, so reading
    // goes on, and after eight 0x71 - 0x30 gives 65.
    uint32_t code = 0;
    for (int length = 1; length <= 9; ++length) {
      code = code << 1 | Bits(1);
      if (length == 7 && code <= 0x17) return static_cast<int>(code) + 256;
      if (length == 8 && code >= 0x30 && code <= 0xBF) return static_cast<int>(code) - 0x30;
      if (length == 8 && code >= 0xC0 && code <= 0xC7) return static_cast<int>(code) - 0xC0 + 280;
      if (length == 9 && code >= 0x190) return static_cast<int>(code) - 0x190 + 144;
    }
    throw std::runtime_error("no such code");
  }
  // The bits 0, 0, 0, 1, 1 give 3 here, where Bits(5) would give 24.
  uint32_t Reversed(int count) {
    uint32_t code = 0;
    for (int i = 0; i < count; ++i) code = code << 1 | Bits(1);
    return code;
  }
  // The check word starts on a whole byte, so a partly read one counts as used: 17 bits end at
  // byte 3.
  size_t ByteEnd() const { return (at_ + 7) / 8; }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};

// A zlib stream of fixed-code blocks back to its bytes, its check word compared.
std::vector<uint8_t> Inflate(std::span<const uint8_t> stream) {
  // The smallest length or distance of each code; the extra bits read after the code are added to
  // it.
  constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr std::array<int, 30> kDistanceBase = {
      1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  // The two header bytes, taken as one number, must be a multiple of 31.
  EXPECT_EQ((stream[0] * 256 + stream[1]) % 31, 0);
  EXPECT_EQ(stream[0] & 0x0F, 8) << "deflate";
  BitReader bits(stream.subspan(2));
  std::vector<uint8_t> out;
  bool last = false;
  while (!last) {
    last = bits.Bits(1) == 1;
    if (bits.Bits(2) != 1) throw std::runtime_error("not a fixed-code block");
    for (int symbol = bits.Symbol(); symbol != 256; symbol = bits.Symbol()) {
      if (symbol < 256) {
        out.push_back(static_cast<uint8_t>(symbol));
        continue;
      }
      const int code = symbol - 257;
      // Symbol 266 is code 9: one extra bit on a base of 13, so a length of 13 or 14. Code 28 is
      // the exception, always 258, where the formula would ask for six extra bits.
      const int extra = code < 8 || code == 28 ? 0 : (code - 4) / 4;
      const int length =
          kLengthBase.at(static_cast<size_t>(code)) + static_cast<int>(bits.Bits(extra));
      const int distanceCode = static_cast<int>(bits.Reversed(5));
      // Distance code 10 has (10 - 2) / 2 = 4 extra bits on a base of 33, so it covers 33 to 48.
      const int distanceExtra = distanceCode < 4 ? 0 : (distanceCode - 2) / 2;
      const int distance = kDistanceBase.at(static_cast<size_t>(distanceCode)) +
                           static_cast<int>(bits.Bits(distanceExtra));
      if (distance > static_cast<int>(out.size())) throw std::runtime_error("too far back");
      // Byte by byte, because the length may exceed the distance: distance 1 repeats the last
      // byte, each copy read from the one just added.
      for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
  }
  const size_t end = 2 + bits.ByteEnd();
  uint32_t a = 1, b = 0;
  // Adler-32: b adds up the values of a after each byte, so a must be updated first. Empty data
  // gives 1.
  for (uint8_t byte : out) a = (a + byte) % 65521, b = (b + a) % 65521;
  // Nothing may follow the four bytes of the check word.
  EXPECT_EQ(end + 4, stream.size());
  EXPECT_EQ(uint32_t{stream[end]} << 24 | uint32_t{stream[end + 1]} << 16 |
                uint32_t{stream[end + 2]} << 8 | stream[end + 3],
            b << 16 | a);
  return out;
}

// Four bytes, highest first, as PNG stores its numbers. The caller must have at + 3 within the
// span.
uint32_t Word(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// A PNG file of the kinds the encoder writes (palette or RGB, no interlace, filter 0) back to
// its picture, each chunk's checksum compared.
Picture DecodePng(std::span<const uint8_t> png) {
  const std::array<uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  Picture picture;
  int depth = 0, type = 0;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> compressed;
  for (size_t at = 8; at < png.size();) {
    const uint32_t length = Word(png, at);
    const std::string kind(png.begin() + at + 4, png.begin() + at + 8);
    const std::span<const uint8_t> data = png.subspan(at + 8, length);
    // The checksum covers the chunk's kind and data but not its length, hence the start at + 4 and
    // the 4 added.
    EXPECT_EQ(Word(png, at + 8 + length), Crc32(png.subspan(at + 4, length + 4))) << kind;
    if (kind == "IHDR") {
      picture.width = static_cast<int>(Word(data, 0));
      picture.height = static_cast<int>(Word(data, 4));
      depth = data[8], type = data[9];
      EXPECT_EQ(data[12], 0) << "no interlace";
    } else if (kind == "PLTE") {
      for (size_t i = 0; i + 2 < data.size(); i += 3) {
        palette.push_back(uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 | data[i + 2]);
      }
    } else if (kind == "IDAT") {
      // The IDAT chunks together hold one zlib stream, so they are joined before inflating.
      compressed.insert(compressed.end(), data.begin(), data.end());
    }
    // Length, kind and checksum take four bytes each besides the data.
    at += 12 + length;
  }
  const std::vector<uint8_t> rows = Inflate(compressed);
  const int bitsPerPixel = type == 2 ? 24 : depth;
  // Each row is filled up to a whole byte: 7 pixels of 2 bits are 14 bits, 2 bytes. One filter
  // byte comes before it.
  const size_t rowBytes = (static_cast<size_t>(picture.width) * bitsPerPixel + 7) / 8;
  EXPECT_EQ(rows.size(), (rowBytes + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = &rows[y * (rowBytes + 1)];
    EXPECT_EQ(row[0], 0) << "filter";
    for (int x = 0; x < picture.width; ++x) {
      if (type == 2) {
        const uint8_t* pixel = row + 1 + 3 * x;
        picture.pixels.push_back(uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2]);
      } else {
        const size_t bit = static_cast<size_t>(x) * depth;
        // The leftmost pixel is in the highest bits. At depth 2, pixel 5 starts at bit 10: byte 1,
        // shifted down by 8 - 2 - 2 = 4.
        const int index = (row[1 + bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
        picture.pixels.push_back(palette.at(static_cast<size_t>(index)));
      }
    }
  }
  return picture;
}

// A picture of `colours` colours, spread so that rows repeat in parts and differ in others.
Picture Pattern(int width, int height, uint32_t colours) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t n = static_cast<uint32_t>(x / 3 + (y / 4) * 7 + (x * y) % 5) % colours;
      // The first two parts spell out n, so different n are different colours: 300 gives red 1,
      // green 44 and blue 52.
      picture.pixels.push_back((n / 256) << 16 | (n % 256) << 8 | (n * 7 % 256));
    }
  }
  return picture;
}

TEST(PngEncoderTest, ReadsBackPixelForPixelAtEveryDepth) {
  struct Case {
    uint32_t colours;
    int depth;  // bits a pixel; 24 for RGB
  };
  // The depth expected is the smallest that can number the colours, so 3 colours need 2 bits;
  // beyond 256 no palette is possible.
  for (Case c : {Case{2, 1}, {3, 2}, {4, 2}, {16, 4}, {200, 8}, {1000, 24}}) {
    for (auto [width, height] : {std::pair{320, 200}, {7, 3}, {1, 1}}) {
      const Picture picture = Pattern(width, height, c.colours);
      const std::vector<uint8_t> png = EncodePng(picture);
      ASSERT_GT(png.size(), 33u);
      if (width == 320) {  // the smaller ones have fewer colours
        // The signature, the chunk's length and kind, and the width and height take 24 bytes, so
        // the depth is at 24 and the colour type at 25: 2 for RGB, 3 for a palette.
        EXPECT_EQ(png[24], c.depth == 24 ? 8 : c.depth) << c.colours;
        EXPECT_EQ(png[25], c.depth == 24 ? 2 : 3) << c.colours;
      }
      const Picture back = DecodePng(png);
      EXPECT_EQ(back.width, width);
      EXPECT_EQ(back.height, height);
      // ASSERT, since the loop below indexes both pictures by the size of one.
      ASSERT_EQ(back.pixels.size(), picture.pixels.size());
      size_t wrong = 0;
      while (wrong < picture.pixels.size() && back.pixels[wrong] == picture.pixels[wrong]) ++wrong;
      EXPECT_EQ(wrong, picture.pixels.size())
          << c.colours << " colours, " << width << "x" << height << ": first wrong pixel";
    }
  }
}

TEST(PngEncoderTest, APictureOfFourColoursIsSmall) {
  // Borders and bands as the title picture has them: far below its 16 KB of pixels.
  Picture picture{320, 200, std::vector<uint32_t>(320 * 200, 0)};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (y < 4 || y >= 196 || x < 4 || x >= 316) picture.pixels[y * 320 + x] = 0xAA5500;
      // Set after the border, so a band covers the border where they meet.
      if ((y / 10) % 3 == 1 && (x / 6) % 2 == 0) picture.pixels[y * 320 + x] = 0x00AA00;
    }
  }
  const std::vector<uint8_t> png = EncodePng(picture);
  EXPECT_LT(png.size(), 2000u);
  EXPECT_EQ(DecodePng(png).pixels, picture.pixels);
}

TEST(PngEncoderTest, NothingForAPictureShortOfAPixel) {
  Picture picture = Pattern(4, 4, 2);
  // 15 pixels for 4 x 4: the result is empty rather than a file with a short last row.
  picture.pixels.pop_back();
  EXPECT_TRUE(EncodePng(picture).empty());
  EXPECT_TRUE(EncodePng(Picture{}).empty());
}

TEST(DeflateTest, LongRepeatsAndNoRepeatsComeBackWhole) {
  std::vector<uint8_t> data(70000, 'a');  // runs longer than the window and the longest match
  // A fixed seed gives the same noise on each run. The first 40000 bytes stay 'a' for the long
  // matches; the rest has few repeats to find.
  uint32_t state = 7;
  for (size_t i = 40000; i < data.size(); ++i) {
    state = state * 1103515245 + 12345;
    data[i] = static_cast<uint8_t>(state >> 16);
  }
  EXPECT_EQ(Inflate(ZlibCompress(data)), data);
  // Even empty data has a header, a block and a check word, which Inflate goes through.
  EXPECT_EQ(Inflate(ZlibCompress({})), std::vector<uint8_t>{});
  // The CRC-32 of PNG's IEND chunk type, as every PNG file ends with it.
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(Crc32(iend), 0xAE426082u);
}

}  // namespace
}  // namespace v5
