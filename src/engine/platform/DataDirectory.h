#pragma once

#include <filesystem>

namespace engine {

// Where the player's data lives (preferences database, game.log, cached videos):
// $XDG_DATA_HOME/doodle-atlas, by default ~/.local/share/doodle-atlas, unless the
// command line chose another folder. Main thread only.
class DataDirectory {
 public:
  // The folder in use, created (with its parents) the first time it is asked for.
  static std::filesystem::path Path();

  // The folder the environment points to, without creating it.
  static std::filesystem::path DefaultPath();

  // `--data-dir DIR`; an empty path goes back to the default.
  static void SetPath(const std::filesystem::path& folder);
};

}  // namespace engine
