// PNG files through the stb image libraries, where libpng is not to be had (the Windows build):
// the same pictures in and out as PngPicture.cpp gives with libpng.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PngPicture.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#define STBI_WINDOWS_UTF8  // file names in UTF-8, as the tools keep them
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBIW_WINDOWS_UTF8
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace v5 {
namespace {

// The width and height that a PNG declares in its header chunk (IHDR), which follows the eight
// bytes of its signature; false for what starts as no PNG does. The file is read from its
// start and left there.
bool DeclaredSize(FILE* file, uint32_t& width, uint32_t& height) {
  constexpr uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  uint8_t header[24];
  const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
  std::rewind(file);
  if (!read || std::memcmp(header, kStart, sizeof kStart) != 0) return false;
  auto word = [&](int at) {
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
           uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  width = word(16);
  height = word(20);
  return width <= INT32_MAX && height <= INT32_MAX;
}

}  // namespace

std::optional<Picture> ReadPng(const std::string& path, int width, int height, std::string& error) {
  // Opened here, so that a file that cannot be opened is told of as libpng tells of it.
  FILE* file = stbi__fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // Judged from the header, before any memory is taken for the pixels it declares.
  uint32_t declaredWidth = 0, declaredHeight = 0;
  if (DeclaredSize(file, declaredWidth, declaredHeight) &&
      (declaredWidth != static_cast<uint32_t>(width) ||
       declaredHeight != static_cast<uint32_t>(height))) {
    std::fclose(file);
    return Picture{static_cast<int>(declaredWidth), static_cast<int>(declaredHeight), {}};
  }
  int channels = 0;
  stbi_uc* rgba = stbi_load_from_file(file, &width, &height, &channels, 4);
  std::fclose(file);
  if (rgba == nullptr) {
    error = stbi_failure_reason();
    return std::nullopt;
  }
  Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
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

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (uint32_t pixel : picture.pixels) {
    rgb.push_back(static_cast<unsigned char>(pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(pixel));
  }
  if (!stbi_write_png(path.c_str(), picture.width, picture.height, 3, rgb.data(),
                      picture.width * 3)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace v5
