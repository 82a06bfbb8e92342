/*
 * Reads the player's progress out of a screen dump and lists what a later reading has lost against
 * it. From fills the object from the user profile and the preferences; LostIn is called on the
 * earlier progress with the later one as argument. Only losses are reported, so gains made after
 * the earlier dump pass without notice.
 */
#include "ShownProgress.h"

#include "ScreenDump.h"

namespace {

std::string TypeOf(const nlohmann::json& value) {
    if (value.is_number_integer()) return "int";
    if (value.is_number()) return "float";
    return value.type_name();
}

std::string Line(const std::string& what, std::int64_t shown, std::int64_t later) {
    return what + ": shown " + std::to_string(shown) + ", read back " + std::to_string(later);
}

}  // namespace

// Builds the result in a local and assigns it at the end, so out keeps its old value when the dump
// has no profile.
bool ShownProgress::From(const nlohmann::json& dump, ShownProgress& out) {
    if (!dump.is_object() || !dump.contains("objects") || !dump.contains("prefs")) return false;
    const nlohmann::json user = ScreenDump::State(dump["objects"], "DataUser");
    if (!user.contains("dataOfUser") || !user["dataOfUser"].is_object()) return false;
    const nlohmann::json& profile = user["dataOfUser"];
    ShownProgress shown;
    shown.coins = profile.value("coin", std::int64_t{0});
    shown.hints = profile.value("hint", std::int64_t{0});
    shown.level = profile.value("level", std::int64_t{0});
    shown.exp = profile.value("exp", std::int64_t{0});
    for (const nlohmann::json& pen : profile.value("listPenData", nlohmann::json::array())) {
        const int id = pen.value("id", -1);
        if (pen.value("penReceive", false)) shown.pensReceived.insert(id);
        // A pen without penLock counts as locked, and one without penReceive as not received.
        if (!pen.value("penLock", true)) shown.pensUnlocked.insert(id);
    }
    const nlohmann::json& prefs = dump["prefs"];
    shown.lastWonLevel = prefs.value("LastWinLevelKey", std::int64_t{-1});
    // Only the type of each preference is kept, so a changed value is not a loss.
    for (const auto& [key, value] : prefs.items()) shown.prefTypes[key] = TypeOf(value);
    out = std::move(shown);
    return true;
}

std::vector<std::string> ShownProgress::LostIn(const ShownProgress& later, std::int64_t penPrice) const {
    std::vector<std::string> lost;
    std::int64_t newlyUnlocked = 0;
    for (int pen : later.pensUnlocked) newlyUnlocked += pensUnlocked.count(pen) ? 0 : 1;
    // Buying pens may explain missing coins: 1200 shown and 700 read back with one new pen at 500
    // balances, while 699 is reported.
    if (later.coins + newlyUnlocked * penPrice < coins) lost.push_back(Line("coins", coins, later.coins));
    if (later.hints < hints) lost.push_back(Line("hints", hints, later.hints));
    // Experience is compared only within the same level, so going from level 3 with 90 to level 4
    // with 10 is no loss.
    if (later.level < level || (later.level == level && later.exp < exp))
        lost.push_back("level " + std::to_string(level) + " with " + std::to_string(exp) + " experience, read back " +
                       std::to_string(later.level) + " with " + std::to_string(later.exp));
    if (later.lastWonLevel < lastWonLevel) lost.push_back(Line("last won level", lastWonLevel, later.lastWonLevel));
    for (int pen : pensReceived)
        if (!later.pensReceived.count(pen)) lost.push_back("pen " + std::to_string(pen) + " received, read back not");
    for (int pen : pensUnlocked)
        if (!later.pensUnlocked.count(pen)) lost.push_back("pen " + std::to_string(pen) + " unlocked, read back locked");
    // Walks the earlier keys only; preferences added since then are ignored.
    for (const auto& [key, type] : prefTypes) {
        const auto found = later.prefTypes.find(key);
        if (found == later.prefTypes.end()) lost.push_back("preference " + key + " missing");
        else if (found->second != type) lost.push_back("preference " + key + " was " + type + ", read back " + found->second);
    }
    return lost;
}
