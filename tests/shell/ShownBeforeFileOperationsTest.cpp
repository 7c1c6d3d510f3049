// A file operation can take long (a network share, a slow stick): whatever the program wrote
// before it must be on the display while it runs, not only at the next key wait.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "savedgame/SavedGameFile.h"
#include "shell/Program.h"
#include "shell/TitlePicture.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

// Notes, at each open, what the display showed at that moment.
class OpenWatch : public test::RealFileSystem {
 public:
  explicit OpenWatch(const ScriptedPlatform& platform) : platform_(platform) {}

  struct Seen {
    std::string path;
    std::optional<Screen> screen;  // nothing: a picture in its place
    std::optional<Picture> picture;
  };

  int Open(const char* path, int flags, mode_t mode) override {
    Seen seen{path, std::nullopt, platform_.picture()};
    if (!platform_.shownNow().empty()) seen.screen = platform_.shownNow().back();
    opens.push_back(seen);
    return test::RealFileSystem::Open(path, flags, mode);
  }

  std::vector<Seen> opens;

 private:
  const ScriptedPlatform& platform_;
};

TEST(ShownBeforeFileOperationsTest, EachFileIsOpenedWithTheScreenBeforeItOnDisplay) {
  test::GameDirectory dir;
  dir.WriteFile(kSavedGameFileName, test::PatternedSave());
  test::WriteTitlePicture(dir);
  ScriptedPlatform platform;
  platform.Type(test::kLeaveTitleKey).Type("798");  // save, reload, quit
  OpenWatch files(platform);
  std::ostringstream report;
  ASSERT_EQ(RunProgram(platform, files, report), 0);

  ASSERT_EQ(files.opens.size(), 4u);
  // The picture's file: the graphics screen cleared, all black.
  EXPECT_EQ(files.opens[0].path, kTitlePictureFileName);
  EXPECT_FALSE(files.opens[0].screen.has_value());
  ASSERT_TRUE(files.opens[0].picture.has_value());
  EXPECT_TRUE(files.opens[0].picture->pixels.empty());
  // The load, the save (to a new file beside saved.gam) and the reload.
  struct Expected {
    const char* path;
    int row, column;
    const char* text;
  } const expected[] = {{kSavedGameFileName, 6, 27, "Vornak V Character Editor."},
                        {kSavedGameFileName, 22, 32, "Saving to disk. "},
                        {kSavedGameFileName, 6, 27, "Vornak V Character Editor."}};
  for (size_t i = 0; i < 3; ++i) {
    const OpenWatch::Seen& seen = files.opens[i + 1];
    const Expected& e = expected[i];
    EXPECT_NE(seen.path.find(e.path), std::string::npos) << seen.path;
    ASSERT_TRUE(seen.screen.has_value()) << seen.path;
    const int last = e.column + static_cast<int>(std::string(e.text).size()) - 1;
    EXPECT_EQ(seen.screen->Text(e.row, e.column, last), e.text) << "open " << i + 1;
  }
}

}  // namespace
}  // namespace v5
