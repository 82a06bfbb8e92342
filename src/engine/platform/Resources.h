#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The game's authored content by resource path, relative to the data root and
// without extension: "LevelResources/ChapterLevels/ChapterLevel1" is
// <root>/LevelResources/ChapterLevels/ChapterLevel1.json. A missing or refused
// resource gives an empty result and a logged error, never an exception. Paths that
// are absolute or contain ".." are refused so that nothing outside the root is read.
// Safe to call from a loading thread as well as the main thread.
class Resources {
 public:
  // DOODLE_DATA_DIR when set, else <exe dir>/../../data when present (binaries live
  // in build/bin), else the source tree's data/ folder.
  static std::filesystem::path DataRoot();
  // The data/ folder of the source tree this build came from (tests and tools read it).
  static std::filesystem::path SourceDataDir();
  // An empty path goes back to the lookup above. Clears the JSON cache.
  static void SetDataRoot(const std::filesystem::path& root);

  // The parsed record of path + ".json", cached; a null value when it is missing or
  // malformed. The reference stays valid until ClearCache or SetDataRoot.
  static const nlohmann::ordered_json& LoadJson(std::string_view path);
  // Whether path names a resource: the file itself or path + .json, .svg or .png.
  static bool Exists(std::string_view path);
  // The full file of an image resource (path.svg preferred over path.png); empty when missing.
  static std::filesystem::path ResolveImage(std::string_view path);
  // The text of the file at path as given (extension included); empty when missing.
  static std::string ReadText(std::string_view path);
  // Resource paths (no extension, sorted) of the .json records directly inside a folder.
  static std::vector<std::string> ListJson(std::string_view folder);

  static void ClearCache();
};

}  // namespace engine
