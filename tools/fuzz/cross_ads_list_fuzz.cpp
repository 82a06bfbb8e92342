// Feeds arbitrary text to the game's reading of the remote promotion list ("ad_inhouse").
// Whatever it accepts must be safe to act on: every ID a non-negative number naming a plain
// cache file, no ID twice, both addresses http(s) without separators, one game per entry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "engine/platform/WebAddress.h"
#include "game/services/CrossAdsList.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool HasSeparator(const std::string& field) { return field.find_first_of("-;") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto games = CrossAdsList::Parse(text, &error);
    if (!games) {
        Require(!error.empty());
        return 0;
    }
    Require(error.empty());
    Require(games->size() == size_t(std::count(text.begin(), text.end(), ';')) + 1);
    Require(games->size() <= CrossAdsList::kMaxEntries);
    std::set<int32_t> ids;
    for (const AdsInfor& game : *games) {
        Require(game.ID >= 0);
        Require(ids.insert(game.ID).second);
        Require(CrossAdsList::ParseId(std::to_string(game.ID)) == game.ID);
        Require(engine::WebAddress::IsWebAddress(game.videoUrl) && engine::WebAddress::IsWebAddress(game.GameUrl));
        Require(!HasSeparator(game.videoUrl) && !HasSeparator(game.GameUrl) && !HasSeparator(game.NameGame));
        // The stored form reads back as the same game.
        Require(AdsInfor::FromJson(game.ToJson()) == game);
    }
    return 0;
}
