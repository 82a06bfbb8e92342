/*
 * Times saving and loading a player profile, each against an in-memory preference store and a
 * database file. The store is global to the process, so each benchmark selects it first, works
 * inside a block with its own World and DataUser component, and lets Finish put a memory store
 * back.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "game/economy/DataUser.h"

namespace {

// A profile that has played a long time: every pen given, large balances, a long name.
std::shared_ptr<DataOfUser> FullProfile() {
    auto profile = std::make_shared<DataOfUser>(DataOfUser::NewPlayer());
    profile->name = "Player with a rather long chosen name 1234";
    profile->coin = 9'000'000'000;
    profile->hint = 123456;
    profile->exp = 499;
    profile->level = 250;
    profile->penUse = 14;
    profile->playCountGift = 100000;
    profile->playCountRate = 9;
    // Keeps each pen's id and overwrites its other two fields.
    for (auto& pen : profile->listPenData) pen = {pen.id, true, false};
    return profile;
}

// Stores the profile through the real preferences database (file, WAL) or in memory.
void UseStore(benchmark::State& state, std::filesystem::path& folder) {
    // Argument 0 stays in memory and leaves folder empty, which tells Finish that there is nothing
    // to delete.
    if (state.range(0) == 0) {
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        return;
    }
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    folder = std::filesystem::temp_directory_path() / ("doodle-profile-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite3"));
}

void Finish(std::filesystem::path& folder) {
    // Replaces the file store before its folder is deleted, so that the current store is not one
    // whose file is gone.
    engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

void ProfileSave(benchmark::State& state) {
    std::filesystem::path folder;
    UseStore(state, folder);
    {
        // Lives in an inner block so that the world is destroyed before Finish changes the store.
        engine::World world;
        auto* store = engine::GameObject::Create("DataUser")->AddComponent<DataUser>();
        auto profile = FullProfile();
        for (auto _ : state) {
            // A new balance on each pass, so that no save repeats the previous profile.
            profile->coin += 1;
            store->SaveDataFormFile(profile);
        }
    }
    Finish(folder);
}
BENCHMARK(ProfileSave)->ArgName("file")->Arg(0)->Arg(1);

void ProfileLoad(benchmark::State& state) {
    std::filesystem::path folder;
    UseStore(state, folder);
    {
        engine::World world;
        auto* store = engine::GameObject::Create("DataUser")->AddComponent<DataUser>();
        // Saved once outside the timed loop, so that each load finds the full profile.
        store->SaveDataFormFile(FullProfile());
        for (auto _ : state) {
            store->LoadDataFormFile();
            benchmark::DoNotOptimize(store->dataOfUser->coin);
        }
    }
    Finish(folder);
}
BENCHMARK(ProfileLoad)->ArgName("file")->Arg(0)->Arg(1);

}  // namespace
