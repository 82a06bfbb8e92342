/*
 * Turns the backend's JSON text into plain leaderboard values, or into nothing when a required
 * part is missing or out of range. The three parsers share the same steps: the text must be a JSON
 * object, and each number must pass the same range check before it is stored. Only the country is
 * lenient, since a bad one is left empty instead of refusing the answer.
 */
#include "game/services/LeaderboardAnswer.h"

#include <initializer_list>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/online/CountryData.h"

namespace {

using json = nlohmann::json;

// A whole number from 0 up, which every rank, score and total is.
bool Count(const json& root, const char* key, std::int64_t& out) {
    const auto it = root.find(key);
    if (it == root.end() || !it->is_number_integer()) return false;
    // The JSON library keeps non-negative parsed integers as unsigned, so a value such as
    // 9223372036854775808 must be refused here before the signed read below would turn it
    // negative.
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    } else if (it->get<std::int64_t>() < 0) {
        return false;
    }
    out = it->get<std::int64_t>();
    return true;
}

// Parsing without exceptions gives a discarded value for broken text. That and any non-object,
// such as [1], become null, the one case callers test for.
json Object(std::string_view text) {
    json root = json::parse(text, nullptr, false);
    return root.is_object() ? root : json();
}

// An object with a count under each key.
bool Counts(std::string_view text, std::initializer_list<std::pair<const char*, std::int64_t*>> fields) {
    const json root = Object(text);
    if (root.is_null()) return false;
    for (const auto& [key, out] : fields) {
        // Fields before the bad one are already written by now, so callers must drop their struct
        // on false.
        if (!Count(root, key, *out)) return false;
    }
    return true;
}

std::optional<LeaderboardAnswer::Entry> ParseEntry(const json& item) {
    if (!item.is_object()) return std::nullopt;
    LeaderboardAnswer::Entry entry;
    const auto name = item.find("name");
    const auto country = item.find("country");
    // A listed entry needs a rank from 1 up, whereas ParseRank accepts 0.
    if (!Count(item, "rank", entry.rank) || !Count(item, "score", entry.score) || entry.rank == 0) return std::nullopt;
    if (name == item.end() || !name->is_string() || name->get_ref<const std::string&>().size() > LeaderboardAnswer::kMaxNameBytes) {
        return std::nullopt;
    }
    // Control characters are dropped from the name. Reading bytes as unsigned keeps those from
    // 0x80 up, so multi-byte UTF-8 letters pass unharmed.
    for (unsigned char c : name->get_ref<const std::string&>()) {
        if (c >= 0x20 && c != 0x7f) entry.name += static_cast<char>(c);
    }
    if (country != item.end() && country->is_string() && CountryData::IsCountryCode(country->get<std::string>())) {
        entry.country = country->get<std::string>();
    }
    return entry;
}

}  // namespace

std::optional<LeaderboardAnswer::Top> LeaderboardAnswer::ParseTop(std::string_view text) {
    const json root = Object(text);
    if (root.is_null()) return std::nullopt;
    Top top;
    const auto entries = root.find("entries");
    if (!Count(root, "total", top.total) || entries == root.end() || !entries->is_array() || entries->size() > kMaxEntries) {
        return std::nullopt;
    }
    for (const json& item : *entries) {
        auto entry = ParseEntry(item);
        // One bad entry refuses the whole list, so a caller never gets a list with gaps.
        if (!entry) return std::nullopt;
        top.entries.push_back(std::move(*entry));
    }
    return top;
}

std::optional<LeaderboardAnswer::Rank> LeaderboardAnswer::ParseRank(std::string_view text) {
    Rank rank;
    if (!Counts(text, {{"rank", &rank.rank}, {"score", &rank.score}, {"total", &rank.total}})) return std::nullopt;
    return rank;
}

std::optional<LeaderboardAnswer::Submitted> LeaderboardAnswer::ParseSubmitted(std::string_view text) {
    Submitted submitted;
    if (!Counts(text, {{"rank", &submitted.rank}, {"best", &submitted.best}, {"score", &submitted.score}})) {
        return std::nullopt;
    }
    return submitted;
}
