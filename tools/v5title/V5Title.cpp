/*
 * Converts between a PNG and the four-colour title picture file, one direction for each
 * subcommand. RunV5Title picks ToDat or ToPng from the first of three arguments. Both read the
 * whole source through the given file system, check it, convert it in memory and write the target
 * last, so a refused source leaves the target untouched. Failures of reading and writing arrive as
 * RunTimeError and end as a message on `err` and exit code 1.
 */
#include "V5Title.h"

#include <algorithm>
#include <vector>

#include "PngPicture.h"
#include "console/ColourDistance.h"
#include "savedgame/FileAccess.h"
#include "savedgame/FileReplacement.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/TitlePictureFormat.h"

namespace v5 {
namespace {

constexpr const char* kUsage =
    "usage: v5title to-dat PICTURE.png v5editor.dat   (a 320 x 200 PNG, nearest of the four "
    "colours)\n"
    "       v5title to-png v5editor.dat PICTURE.png\n";

constexpr const char* kHelp =
    "\n"
    "Makes the editor's title picture, v5editor.dat, from a PNG of 320 x 200 pixels, each pixel\n"
    "becoming the nearest of the picture's four colours (black, green, red, brown), and turns a\n"
    "title picture back into a PNG. Exit codes: 0 done, 1 a file that cannot be read, written\n"
    "or used, 2 wrong usage.\n";

// Far more than a PNG of the picture's size needs, with room for what editors add to it.
constexpr size_t kLargestPng = 16 * 1024 * 1024;

// Gives the index of the nearest palette entry, not its colour: the title picture stores these
// indexes, and TitleColours turns them back into colours. The lookup passed to NearestColour is
// called with an index, so its answer fits the palette's own order.
uint8_t NearestValue(uint32_t colour) {
  const int count = static_cast<int>(kTitlePalette.size());
  return static_cast<uint8_t>(NearestColour(
      colour, count, [](int value) { return kTitlePalette[static_cast<size_t>(value)]; }));
}

int ToDat(const std::string& pngPath, const std::string& datPath, FileSystem& files,
          std::ostream& err) {
  std::vector<uint8_t> png;
  try {
    png = ReadWholeFile(files, pngPath, FileRole::kToolInput, kLargestPng);
  } catch (const RunTimeError& failure) {
    err << "v5title: cannot read " << pngPath << ": " << DescribeErrorNumber(failure.number)
        << "\n";
    return 1;
  }
  // A file of exactly 16 MiB (16777216 bytes) still passes; one byte more is refused before the
  // decoder sees any of it.
  if (png.size() > kLargestPng) {
    err << "v5title: " << pngPath << " is larger than " << kLargestPng / (1024 * 1024)
        << " MiB; a PNG of " << kTitleWidth << " x " << kTitleHeight << " pixels is far smaller\n";
    return 1;
  }
  std::string error;
  const std::optional<Picture> picture = DecodePng(png, kTitleWidth, kTitleHeight, error);
  if (!picture) {
    err << "v5title: cannot read " << pngPath << ": " << error << "\n";
    return 1;
  }
  // This has to come before the pixel loop: for a PNG of another declared size DecodePng succeeds
  // but returns no pixels at all, so indexing them would read out of bounds. For a 640 x 400 PNG
  // the message can still name its true size.
  if (picture->width != kTitleWidth || picture->height != kTitleHeight) {
    err << "v5title: " << pngPath << " is " << picture->width << " x " << picture->height
        << " pixels; a title picture must be exactly " << kTitleWidth << " x " << kTitleHeight
        << "\n";
    return 1;
  }
  TitlePixels pixels;
  // Both sides are in the same order, so pixel i of the PNG becomes value i of the title picture.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = NearestValue(picture->pixels[i]);
  const TitlePictureBytes bytes = EncodeTitlePicture(pixels);
  try {
    WriteWholeFile(files, datPath, bytes, FileRole::kTitlePicture);
  } catch (const RunTimeError& failure) {
    err << "v5title: cannot write " << datPath << ": " << DescribeErrorNumber(failure.number)
        << "\n";
    return 1;
  }
  return 0;
}

Picture InItsColours(const TitlePixels& pixels) {
  return Picture{kTitleWidth, kTitleHeight, TitleColours(pixels)};
}

// The reverse of ToDat, but not always its undoing: ToDat rounds each pixel to a palette colour,
// so a PNG that held other colours comes back with the palette's instead.
int ToPng(const std::string& datPath, const std::string& pngPath, FileSystem& files,
          std::ostream& err) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(files, datPath, FileRole::kTitlePicture, kTitlePictureSize);
  } catch (const RunTimeError& error) {
    err << "v5title: cannot read " << datPath << ": " << DescribeErrorNumber(error.number) << "\n";
    return 1;
  }
  // Bytes after the picture are never shown, as in the editor.
  if (bytes.size() < kTitlePictureSize) {
    err << "v5title: " << datPath << " holds " << bytes.size() << " bytes; a title picture holds "
        << kTitlePictureSize << "\n";
    return 1;
  }
  TitlePictureBytes picture{};
  // Takes exactly the picture's bytes; the length check above guarantees that there are enough to
  // copy.
  std::copy_n(bytes.begin(), picture.size(), picture.begin());
  try {
    WriteWholeFile(files, pngPath, EncodeRgbPng(InItsColours(DecodeTitlePicture(picture))),
                   FileRole::kToolInput);
  } catch (const RunTimeError& failure) {
    err << "v5title: cannot write " << pngPath << ": " << DescribeErrorNumber(failure.number)
        << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunV5Title(std::span<const std::string> args, FileSystem& files, std::ostream& out,
               std::ostream& err) {
  // Help and version count only when they stand alone: `--help` with a second argument falls
  // through to the usage message and exit code 2.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage << kHelp;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "v5title (v5editor) " << V5_VERSION << "\n";
    return 0;
  }
  if (args.size() != 3) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "to-dat") return ToDat(args[1], args[2], files, err);
  if (args[0] == "to-png") return ToPng(args[1], args[2], files, err);
  // Reached with three arguments whose first is neither subcommand.
  err << kUsage;
  return 2;
}

}  // namespace v5
