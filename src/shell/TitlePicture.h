#pragma once

#include <string>

#include "console/Console.h"
#include "console/Picture.h"
#include "savedgame/FileSystem.h"
#include "savedgame/TitlePictureFormat.h"

namespace v5 {

// The picture's values in their colours.
Picture ColourTitlePicture(const TitlePixels& pixels);

// Reads the title picture from the file and puts it on the display in place of the text screen;
// returns without waiting for a key. The file is opened for reading and writing, as the saved
// game is. Throws RunTimeError; a file too short still has the bytes it holds shown first.
void ShowTitlePicture(Console& console, FileSystem& files, const std::string& fileName);

}  // namespace v5
