// PNG through the stb image libraries' public interface, in memory: the files themselves go
// through the file system like the title picture's, on every platform alike.

#include "PngPicture.h"

#include <cstring>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace v5 {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;  // length, type and checksum around a chunk's data

uint32_t Word(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// The width and height that a PNG declares in its header chunk (IHDR), which follows the
// signature; false where the bytes start as no PNG does.
bool DeclaredSize(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height) {
  constexpr uint8_t kHeader[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 8, kHeader, sizeof kHeader) != 0) {
    return false;
  }
  width = Word(bytes, 16);
  height = Word(bytes, 20);
  return true;
}

// The image data chunks (IDAT) joined, as the decoder inflates them; nothing when a chunk
// runs past the end of the bytes.
std::optional<std::vector<uint8_t>> ImageData(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> data;
  for (size_t at = sizeof kSignature; at + kChunkFrame <= bytes.size();) {
    const uint32_t length = Word(bytes, at);
    if (length > bytes.size() - at - kChunkFrame) return std::nullopt;
    const std::span<const uint8_t> type = bytes.subspan(at + 4, 4);
    if (std::memcmp(type.data(), "IDAT", 4) == 0) {
      data.insert(data.end(), bytes.begin() + at + 8, bytes.begin() + at + 8 + length);
    } else if (std::memcmp(type.data(), "IEND", 4) == 0) {
      break;
    }
    at += kChunkFrame + length;
  }
  return data;
}

// Whether the image data inflates to no more than a picture of this size can hold: 16-bit
// RGBA, a filter byte a row, and for an interlaced one a filter byte a row of each of its
// seven passes. The decoder would otherwise grow its buffer for whatever a few bytes inflate
// to.
bool InflatesWithin(const std::vector<uint8_t>& data, int width, int height) {
  const size_t most = (static_cast<size_t>(width) * 8 + 1) * height + 7 * (height + 1);
  std::vector<char> out(most + 1);
  const int inflated = stbi_zlib_decode_buffer(out.data(), static_cast<int>(out.size()),
                                               reinterpret_cast<const char*>(data.data()),
                                               static_cast<int>(data.size()));
  // A broken stream is left to the decoder, which tells what is wrong with it.
  return inflated < 0 ? std::strcmp(stbi_failure_reason(), "output buffer limit") != 0
                      : static_cast<size_t>(inflated) <= most;
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<Picture> DecodePng(std::span<const uint8_t> bytes, int width, int height,
                                 std::string& error) {
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  // Judged from the header, before any memory is taken for the pixels it declares.
  uint32_t declaredWidth = 0, declaredHeight = 0;
  if (DeclaredSize(bytes, declaredWidth, declaredHeight) &&
      (declaredWidth != static_cast<uint32_t>(width) ||
       declaredHeight != static_cast<uint32_t>(height))) {
    if (declaredWidth > INT32_MAX || declaredHeight > INT32_MAX) {
      error = "a broken PNG file (its header declares no size)";
      return std::nullopt;
    }
    return Picture{static_cast<int>(declaredWidth), static_cast<int>(declaredHeight), {}};
  }
  const std::optional<std::vector<uint8_t>> data = ImageData(bytes);
  if (!data || bytes.size() > INT32_MAX) {
    error = "a broken PNG file (a chunk runs past its end)";
    return std::nullopt;
  }
  if (!InflatesWithin(*data, width, height)) {
    error = "a broken PNG file (more image data than its size holds)";
    return std::nullopt;
  }
  int decodedWidth = 0, decodedHeight = 0, channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &decodedWidth,
                                        &decodedHeight, &channels, 4);
  if (rgba == nullptr) {
    error = std::string("a broken PNG file (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Picture picture{decodedWidth, decodedHeight, {}};
  const size_t count = static_cast<size_t>(decodedWidth) * decodedHeight;
  picture.pixels.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* pixel = rgba + 4 * i;
    // Laid over black: each channel weighed by the pixel's opacity.
    auto over = [alpha = pixel[3]](stbi_uc channel) -> uint32_t {
      return (uint32_t{channel} * alpha + 127) / 255;
    };
    picture.pixels.push_back(over(pixel[0]) << 16 | over(pixel[1]) << 8 | over(pixel[2]));
  }
  stbi_image_free(rgba);
  return picture;
}

std::vector<uint8_t> EncodeRgbPng(const Picture& picture) {
  if (picture.width < 1 || picture.height < 1 || !HasAllPixels(picture)) return {};
  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (uint32_t pixel : picture.pixels) {
    rgb.push_back(static_cast<unsigned char>(pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(pixel));
  }
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(Append, &png, picture.width, picture.height, 3, rgb.data(),
                              picture.width * 3)) {
    return {};
  }
  return png;
}

}  // namespace v5
