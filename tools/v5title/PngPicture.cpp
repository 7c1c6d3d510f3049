/*
 * Reads and writes PNG files through libpng's simplified API, converting between its rows of RGB
 * bytes and pixels packed as 0xRRGGBB. Failures come back as libpng's own message in `error`.
 */
#include "PngPicture.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace v5 {

std::optional<Picture> ReadPng(const std::string& path, int width, int height, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng requires the structure zeroed and its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return std::nullopt;
  }
  // Judged from the header, before any memory is taken for the pixels it declares.
  if (image.width != static_cast<png_uint_32>(width) ||
      image.height != static_cast<png_uint_32>(height)) {
    // Releases what libpng holds since the header was read; the width and height stay readable in
    // the structure.
    png_image_free(&image);
    return Picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  const png_color black{0, 0, 0};
  // The output format has no alpha, so libpng composes transparent pixels onto `black`. A row
  // stride of 0 means rows packed without gaps.
  if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.pixels.reserve(rgb.size() / 3);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Bytes 12, 34, 56 (hex) become 0x123456.
    picture.pixels.push_back(static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  }
  return picture;
}

// The picture must hold width x height pixels, because libpng takes the buffer's length from those
// two numbers.
bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  std::vector<png_byte> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (uint32_t pixel : picture.pixels) {
    rgb.push_back(static_cast<png_byte>(pixel >> 16));
    rgb.push_back(static_cast<png_byte>(pixel >> 8));
    rgb.push_back(static_cast<png_byte>(pixel));
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

}  // namespace v5
