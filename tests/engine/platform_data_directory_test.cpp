/*
 * Checks how the data folder is chosen and created: from XDG_DATA_HOME or HOME by default, or from
 * a path set explicitly, which takes precedence. The chosen path is static state, so tests clear
 * it with an empty path when they need the default.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataDirectory.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::ScopedEnvironment;
using testing::TempFolder;

TEST(PlatformDataDirectory, DefaultFollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string home;
    std::string expected;
  };
  // An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME; only an
  // absolute one is used.
  const Case cases[] = {
      {"/xdg/data", "/home/player", "/xdg/data/doodle-atlas"},
      {std::nullopt, "/home/player", "/home/player/.local/share/doodle-atlas"},
      {"", "/home/player", "/home/player/.local/share/doodle-atlas"},
      {"relative/data", "/home/player", "/home/player/.local/share/doodle-atlas"},
  };
  for (const auto& [dataHome, home, expected] : cases) {
    SCOPED_TRACE(expected);
    ScopedEnvironment xdg("XDG_DATA_HOME", dataHome);
    ScopedEnvironment homeVariable("HOME", home);
    EXPECT_EQ(DataDirectory::DefaultPath(), std::filesystem::path(expected));
  }
}

TEST(PlatformDataDirectory, TheFolderIsCreatedOnFirstUse) {
  TempFolder folder;
  ScopedEnvironment xdg("XDG_DATA_HOME", folder.Path().string());
  // Drops a path an earlier test may have set, so the next Path() works out the default again.
  DataDirectory::SetPath({});
  const auto expected = folder / "doodle-atlas";
  ASSERT_FALSE(std::filesystem::exists(expected));

  EXPECT_EQ(DataDirectory::Path(), expected);
  EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST(PlatformDataDirectory, TheCommandLineChoiceWinsUntilCleared) {
  TempFolder folder;
  ScopedEnvironment xdg("XDG_DATA_HOME", folder.Path().string());
  // Neither level exists yet, so the parent has to be created along with the folder.
  const auto chosen = folder / "chosen" / "nested";

  DataDirectory::SetPath(chosen);
  EXPECT_EQ(DataDirectory::Path(), chosen);
  EXPECT_TRUE(std::filesystem::is_directory(chosen));

  DataDirectory::SetPath({});
  EXPECT_EQ(DataDirectory::Path(), folder / "doodle-atlas");
}

}  // namespace
}  // namespace engine
