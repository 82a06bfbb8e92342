/*
 * Turns resource paths into files below one data root and reads them as JSON, text or image files.
 * A non-empty path passes IsSafePath before the disk is touched, and a failed read is logged and
 * answered with an empty value. The root and the cache of parsed records are shared between
 * threads and guarded by one mutex; the root is looked up on first use and then kept. Only
 * LoadJson caches, so the other readers see the disk as it is at each call.
 */
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/platform/Log.h"

namespace engine {

namespace {

struct ResourcesState {
  std::mutex mutex;
  std::filesystem::path root;  // empty until first looked up or chosen
  std::unordered_map<std::string, nlohmann::ordered_json> jsonCache;
};

ResourcesState& State() {
  static ResourcesState state;
  return state;
}

const nlohmann::ordered_json& NullJson() {
  static const nlohmann::ordered_json null;
  return null;
}

std::filesystem::path ExecutableFolder() {
  std::error_code failure;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", failure);
  return failure ? std::filesystem::path() : executable.parent_path();
}

std::filesystem::path LookUpDataRoot() {
  if (const char* fromEnvironment = std::getenv("DOODLE_DATA_DIR"); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
  if (const auto folder = ExecutableFolder(); !folder.empty()) {
    // Installed: <prefix>/bin and <prefix>/share/doodle-atlas/data; built: build/bin and data/.
    for (const auto& candidate : {folder / ".." / "share" / "doodle-atlas" / "data", folder / ".." / ".." / "data"}) {
      std::error_code failure;
      // The lexical clean-up turns /opt/x/bin/../share/doodle-atlas/data into
      // /opt/x/share/doodle-atlas/data; a failed check just moves on to the next candidate.
      if (std::filesystem::is_directory(candidate, failure)) return candidate.lexically_normal();
    }
  }
  return Resources::SourceDataDir();
}

// The caller must hold state.mutex, and must copy the path before releasing it, because the result
// refers to the shared root.
const std::filesystem::path& RootLocked(ResourcesState& state) {
  if (state.root.empty()) state.root = LookUpDataRoot();
  return state.root;
}

// A resource path is relative, uses '/' and never climbs out of the data root.
bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    // The last segment has no '/' after it, so npos is cut to the path's size and start then
    // passes the end. In "a/../b" the second segment is "..", which refuses the path; "a..b" is
    // one segment and passes.
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> FileOf(std::string_view path, std::string_view extension) {
  if (!IsSafePath(path)) {
    Log::Error("resources: refused the path \"{}\" (absolute, empty or climbing out of the data root)", path);
    return std::nullopt;
  }
  std::string relative(path);
  // Appended as text, not with replace_extension, so that "map.1" becomes "map.1.json" and keeps
  // its own dot.
  relative += extension;
  return Resources::DataRoot() / relative;
}

bool IsFile(const std::filesystem::path& file) {
  std::error_code failure;
  return std::filesystem::is_regular_file(file, failure);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::ostringstream text;
  text << stream.rdbuf();
  return std::move(text).str();
}

nlohmann::ordered_json ParseJsonFile(std::string_view path, const std::filesystem::path& file) {
  const auto text = ReadWholeFile(file);
  if (!text) {
    Log::Error("resources: missing record \"{}\" ({})", path, file.string());
    return nullptr;
  }
  auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) {
    Log::Error("resources: \"{}\" is not valid JSON ({})", path, file.string());
    return nullptr;
  }
  if (parsed.is_null()) Log::Error("resources: \"{}\" holds no record, only null ({})", path, file.string());
  return parsed;
}

}  // namespace

std::filesystem::path Resources::SourceDataDir() { return DOODLE_SOURCE_DATA_DIR; }

std::filesystem::path Resources::DataRoot() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return RootLocked(state);
}

void Resources::SetDataRoot(const std::filesystem::path& root) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.root = root;
  // The cache is keyed by resource path alone, so records of the old root would otherwise answer
  // for the new one.
  state.jsonCache.clear();
}

const nlohmann::ordered_json& Resources::LoadJson(std::string_view path) {
  // Must come before the lock: FileOf calls DataRoot, which takes the same non-recursive mutex.
  const auto file = FileOf(path, ".json");
  if (!file) return NullJson();
  auto& state = State();
  const std::string key(path);
  {
    std::lock_guard lock(state.mutex);
    if (auto found = state.jsonCache.find(key); found != state.jsonCache.end()) return found->second;
  }
  // Parsed outside the lock so that a loading thread does not hold up the main thread.
  auto parsed = ParseJsonFile(path, *file);
  // Failures are not cached, so the next call reads the file again and logs again if it is still
  // bad.
  if (parsed.is_null()) return NullJson();
  std::lock_guard lock(state.mutex);
  // If another thread stored this record meanwhile, its copy stays and this one is dropped, so
  // references already handed out hold. Growing an unordered_map does not move its elements
  // either.
  return state.jsonCache.try_emplace(key, std::move(parsed)).first->second;
}

bool Resources::Exists(std::string_view path) {
  if (!IsSafePath(path)) return false;
  for (std::string_view extension : {"", ".json", ".svg", ".png"}) {
    // The check above guarantees that FileOf has a value here, and keeps a mere question about a
    // bad path out of the log.
    if (IsFile(*FileOf(path, extension))) return true;
  }
  return false;
}

std::filesystem::path Resources::ResolveImage(std::string_view path) {
  if (!IsSafePath(path)) {
    FileOf(path, "");  // logs the refusal
    return {};
  }
  for (std::string_view extension : {".svg", ".png"}) {
    if (auto file = *FileOf(path, extension); IsFile(file)) return file;
  }
  Log::Error("resources: missing image \"{}\" (.svg or .png)", path);
  return {};
}

std::string Resources::ReadText(std::string_view path) {
  const auto file = FileOf(path, "");
  if (!file) return {};
  auto text = IsFile(*file) ? ReadWholeFile(*file) : std::nullopt;
  if (!text) {
    Log::Error("resources: missing text \"{}\" ({})", path, file->string());
    return {};
  }
  return std::move(*text);
}

std::vector<std::string> Resources::ListJson(std::string_view folder) {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  std::vector<std::string> paths;
  // FileOf refuses an empty path, so the root itself is taken directly.
  const auto directory = folder.empty() ? std::optional(DataRoot()) : FileOf(folder, "");
  if (!directory) return paths;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(*directory, failure)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    paths.push_back(folder.empty() ? name : std::string(folder) + "/" + name);
  }
  if (failure) Log::Error("resources: cannot list \"{}\": {}", folder, failure.message());
  // A directory walk has no specified order; sorting makes the list the same on each machine.
  std::sort(paths.begin(), paths.end());
  return paths;
}

void Resources::ClearCache() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.jsonCache.clear();
}

}  // namespace engine
