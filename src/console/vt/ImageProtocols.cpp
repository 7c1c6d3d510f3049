#include "console/vt/ImageProtocols.h"

#include <algorithm>

namespace v5 {
namespace {

constexpr size_t kKittyPiece = 4096;  // the most base64 a kitty command may carry

}  // namespace

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (left > 1) group |= uint32_t{bytes[i + 1]} << 8;
    if (left > 2) group |= bytes[i + 2];
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

std::string KittyImage(const std::vector<uint8_t>& png, int columns, int rows) {
  const std::string data = Base64(png);
  // Transmitted and shown at once (a=T), as PNG (f=100), over the cells, with no answer (q=2)
  // and the cursor left where it is (C=1).
  std::string out;
  size_t at = 0;
  do {
    const size_t size = std::min(kKittyPiece, data.size() - at);
    const bool more = at + size < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",q=2,C=1,";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, size);
    out += "\x1b\\";
    at += size;
  } while (at < data.size());
  return out;
}

std::string ITerm2Image(const std::vector<uint8_t>& png, int columns, int rows) {
  return "\x1b]1337;File=inline=1;width=" + std::to_string(columns) +
         ";height=" + std::to_string(rows) +
         ";preserveAspectRatio=0;size=" + std::to_string(png.size()) + ":" + Base64(png) + "\a";
}

}  // namespace v5
