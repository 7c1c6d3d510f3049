#include "shell/TitlePicture.h"

#include "savedgame/FileAccess.h"
#include "savedgame/RunTimeError.h"

namespace v5 {
namespace {

// DOS kept file names of up to 14 characters here.
constexpr size_t kLongestFileName = 14;

}  // namespace

Picture ColourTitlePicture(const TitlePixels& pixels) {
  return Picture{kTitleWidth, kTitleHeight, TitleColours(pixels)};
}

void ShowTitlePicture(Console& console, FileSystem& files, const std::string& fileName) {
  // Setting the graphics mode clears its memory: the screen is black until the file has been
  // read, and a short file leaves the rest black.
  console.ShowPicture(Picture{});
  console.ShowNow();
  TitlePictureBytes bytes{};
  try {
    ReadFileStart(files, fileName.substr(0, kLongestFileName), FileRole::kTitlePicture, bytes,
                  FileAccess::kEditing);
  } catch (const RunTimeError& error) {
    if (error.number == kErrorShortFile) {
      console.ShowPicture(ColourTitlePicture(DecodeTitlePicture(bytes)));
    }
    throw;
  }
  console.ShowPicture(ColourTitlePicture(DecodeTitlePicture(bytes)));
}

}  // namespace v5
