/*
 * Times writes and reads of integer and string preferences in a store backed by a file. The
 * benchmarks set up a PrefsOnDisk before their timed loops, so opening the database and deleting
 * its folder stay out of the figures. Writes are measured in wall time, which includes waiting for
 * the disk.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

// A real database file (WAL journal, one commit per write), as the game uses it.
class PrefsOnDisk {
 public:
  PrefsOnDisk()
      : folder_(std::filesystem::temp_directory_path() / ("doodle-prefs-bench-" + std::to_string(getpid()))) {
    // The process id in the name can come round again, so a leftover folder is removed first and
    // no old values are found.
    std::filesystem::remove_all(folder_);
    store_ = engine::PreferenceStore::OpenFile(folder_ / engine::PreferenceStore::kFileName);
  }
  ~PrefsOnDisk() {
    // Closed by hand: members are destroyed after this body, when the files would already be gone.
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  engine::PreferenceStore& Store() { return *store_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::PreferenceStore> store_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  PrefsOnDisk prefs;
  std::int32_t value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(prefs.Store().SetInt("LastWinLevelKey", ++value));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt)->UseRealTime();

void BM_PrefsSetString(benchmark::State& state) {
  PrefsOnDisk prefs;
  // About the size of the player profile JSON.
  std::string profile = R"({"name":"Player1234","coin":1500,"hint":3,"exp":420,"level":7,"pens":[0,1,4]})";
  // Pads with spaces: the literal has 77 characters, so the argument 100 adds 23.
  profile.resize(static_cast<std::size_t>(state.range(0)), ' ');
  for (auto _ : state) {
    // Flipping the first character makes every write differ from the one before.
    profile[0] = profile[0] == '{' ? '[' : '{';
    benchmark::DoNotOptimize(prefs.Store().SetString("data", profile));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrefsSetString)->Arg(100)->Arg(4096)->UseRealTime();

void BM_PrefsGetInt(benchmark::State& state) {
  PrefsOnDisk prefs;
  prefs.Store().SetInt("LastWinLevelKey", 41);
  for (auto _ : state) benchmark::DoNotOptimize(prefs.Store().GetInt("LastWinLevelKey", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
  PrefsOnDisk prefs;
  prefs.Store().SetString("CurrentLanguageKey", "Vietnamese");
  for (auto _ : state) benchmark::DoNotOptimize(prefs.Store().GetString("CurrentLanguageKey", "English"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsGetMissingKey(benchmark::State& state) {
  PrefsOnDisk prefs;
  // Nothing stores this key in the new folder, so the lookup falls back to 0.
  for (auto _ : state) benchmark::DoNotOptimize(prefs.Store().GetInt("tutorial1", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetMissingKey);

}  // namespace
