/*
 * Checks how Resources turns a path relative to the data root into a JSON record, an image file or
 * a text, and how it finds that root. Failures come back as null or empty values with a line in
 * the log, so most tests check both. The root is static state: the fixture sets it and empties the
 * log before each test, and clears it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/platform/Resources.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::LoggedLines;

const std::filesystem::path kFixtureRoot = std::filesystem::absolute("tests/engine/fixtures/platform");

class PlatformResources : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetDataRoot(kFixtureRoot);
    Log::TakeRecentLines();
  }
  void TearDown() override { Resources::SetDataRoot({}); }
};

TEST_F(PlatformResources, LoadsARecordByItsPathAndKeepsItCached) {
  const auto& chapter = Resources::LoadJson("LevelResources/ChapterLevels/ChapterLevel1");
  ASSERT_TRUE(chapter.is_object());
  EXPECT_EQ(chapter["chapter"], 1);
  EXPECT_EQ(chapter["levels"][1]["keyword"], "circle");
  EXPECT_EQ(chapter.begin().key(), "chapter");  // the file's key order is kept

  // Comparing addresses shows that the second call returns the same cached object and not an equal
  // copy. The reference from the first call is still valid then.
  EXPECT_EQ(&Resources::LoadJson("LevelResources/ChapterLevels/ChapterLevel1"), &chapter);
}

TEST_F(PlatformResources, MissingOrMalformedRecordsAreNullAndLogged) {
  // A record of only null holds nothing either (found by fuzzing the data files: it was taken
  // for a missing file without a word in the log).
  for (const char* path : {"LevelResources/ChapterLevels/ChapterLevel99", "Broken/bad", "Broken/null"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Resources::LoadJson(path).is_null());
    EXPECT_EQ(LoggedLines(LogLevel::Error, path).size(), 1u);
  }
}

TEST_F(PlatformResources, PathsLeavingTheDataRootAreRefused) {
  // The first two paths climb out and come back to a folder inside the root, and are refused all
  // the same: what counts is the ".." step, not where the path ends. Absolute paths, backslashes
  // and the empty path are refused too.
  for (const char* path : {"../platform/Hint/apple", "Hint/../../platform/Hint/apple", "..", "/etc/passwd",
                           "Hint\\apple", ""}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Resources::LoadJson(path).is_null());
    EXPECT_TRUE(Resources::ResolveImage(path).empty());
    EXPECT_TRUE(Resources::ReadText(path).empty());
    EXPECT_FALSE(Resources::Exists(path));
    // Four calls give three lines, because Exists refuses without logging.
    EXPECT_EQ(LoggedLines(LogLevel::Error, "refused").size(), 3u);
  }
}

TEST_F(PlatformResources, NamesThatOnlyContainTwoDotsAreNotRefused) {
  // Two dots are refused only as a whole path step. This name merely begins with them, so it is
  // looked up normally and simply not found.
  EXPECT_TRUE(Resources::ResolveImage("Hint/..apple").empty());
  EXPECT_TRUE(LoggedLines(LogLevel::Error, "refused").empty());
}

TEST_F(PlatformResources, ImagesResolveToTheSvgBeforeThePng) {
  EXPECT_EQ(Resources::ResolveImage("Hint/apple"), kFixtureRoot / "Hint/apple.svg");
  // There is no SVG for this name, so the PNG is the second choice.
  EXPECT_EQ(Resources::ResolveImage("Hint/pear"), kFixtureRoot / "Hint/pear.png");
  EXPECT_TRUE(Resources::ResolveImage("Hint/plum").empty());
  EXPECT_EQ(LoggedLines(LogLevel::Error, "Hint/plum").size(), 1u);
}

TEST_F(PlatformResources, ExistsKnowsRecordsImagesAndPlainFiles) {
  struct Case {
    const char* path;
    bool exists;
  };
  // Records and images are named without their extension, but a plain file needs its full name, so
  // "Text/notes" is not found. A folder does not count as a resource.
  for (const auto& [path, exists] : {Case{"LevelResources/ChapterLevels/ChapterLevel1", true},
                                     Case{"Hint/pear", true}, Case{"Text/notes.txt", true},
                                     Case{"Text/notes", false}, Case{"Hint", false}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Resources::Exists(path), exists);
  }
  // Asking for something that is not there is an ordinary question and leaves no line in the log.
  EXPECT_TRUE(Log::TakeRecentLines().empty());
}

TEST_F(PlatformResources, ReadsTextFilesAsGiven) {
  EXPECT_EQ(Resources::ReadText("Text/notes.txt"), "first line\nsecond line\n");
  EXPECT_TRUE(Resources::ReadText("Text/missing.txt").empty());
  // A folder cannot be read as text and is reported like a missing file, which makes the two lines
  // counted below.
  EXPECT_TRUE(Resources::ReadText("Text").empty());
  EXPECT_EQ(LoggedLines(LogLevel::Error, "missing text").size(), 2u);
}

TEST_F(PlatformResources, ListsTheRecordsOfAFolder) {
  // The results keep the folder and drop the extension, which is the form LoadJson takes. A
  // trailing slash must not change them.
  EXPECT_EQ(Resources::ListJson("Localization"),
            (std::vector<std::string>{"Localization/Menu", "Localization/Words"}));
  EXPECT_EQ(Resources::ListJson("Localization/"),
            (std::vector<std::string>{"Localization/Menu", "Localization/Words"}));
  EXPECT_TRUE(Resources::ListJson("Nowhere").empty());
}

TEST_F(PlatformResources, TheDataRootComesFromTheEnvironmentFirst) {
  testing::ScopedEnvironment environment("DOODLE_DATA_DIR", kFixtureRoot.string());
  // Clears the root that SetUp installed, so that it is looked up again; the variable has to be
  // set before that.
  Resources::SetDataRoot({});
  EXPECT_EQ(Resources::DataRoot(), kFixtureRoot);
  EXPECT_TRUE(Resources::LoadJson("LevelResources/ChapterLevels/ChapterLevel1").is_object());
}

TEST_F(PlatformResources, WithoutTheEnvironmentTheRootIsTheRepositoryDataFolder) {
  testing::ScopedEnvironment environment("DOODLE_DATA_DIR", std::nullopt);
  Resources::SetDataRoot({});
  // Both sides are normalised, since the same folder can be spelled in different ways. The weak
  // form also accepts a path whose last parts do not exist.
  EXPECT_EQ(std::filesystem::weakly_canonical(Resources::DataRoot()),
            std::filesystem::weakly_canonical(std::filesystem::absolute("data")));
}

}  // namespace
}  // namespace engine
