/*
 * Turns the remote text of promoted games into a list, stopping at the first problem. Parse checks
 * the size and encoding of the whole text, splits it into entries and then fields, and checks each
 * entry before adding it. Every failure leaves through Refuse, so a caller gets either the full
 * list or none.
 */
#include "game/services/CrossAdsList.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/WebAddress.h"

namespace {

// Keeps empty parts: "a;;b" gives three, and an empty text gives one empty part. A trailing ";"
// therefore makes an extra entry, which Parse refuses for having too few fields. The views point
// into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<std::vector<AdsInfor>> Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// Names and addresses are stored as JSON text, which holds UTF-8 only.
bool IsUtf8(std::string_view text) {
    // With its default error handler, dump throws type_error on invalid UTF-8, so serializing the
    // text is the test.
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

std::optional<std::int32_t> CrossAdsList::ParseId(std::string_view text) {
    // The largest 32-bit value, 2147483647, has ten digits. Ten digits can still be too many:
    // 2147483648 passes here and is refused by from_chars below.
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text) {
        // from_chars alone would accept a leading minus, so "-5" has to be stopped here.
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int32_t id = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

std::optional<std::vector<AdsInfor>> CrossAdsList::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxTextBytes) return Refuse(error, "the list is longer than " + std::to_string(kMaxTextBytes) + " bytes");
    if (!IsUtf8(text)) return Refuse(error, "the list is not UTF-8 text");
    const std::vector<std::string_view> entries = Split(text, ';');
    if (entries.size() > kMaxEntries) return Refuse(error, "more than " + std::to_string(kMaxEntries) + " games");
    std::vector<AdsInfor> games;
    std::set<std::int32_t> ids;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string entry = "entry " + std::to_string(i + 1);
        const std::vector<std::string_view> fields = Split(entries[i], '-');
        if (fields.size() < 4) return Refuse(error, entry + " has fewer than four fields");
        const std::optional<std::int32_t> id = ParseId(fields[0]);
        if (!id) return Refuse(error, entry + ": the ID is not a non-negative decimal number");
        // Compares the numbers, not their spelling: "7" and "007" count as the same ID.
        if (!ids.insert(*id).second) return Refuse(error, entry + ": the ID " + std::to_string(*id) + " is listed twice");
        // The text lists the video address before the game address, but AdsInfor takes them the
        // other way round, hence fields 2, 1, 3.
        AdsInfor game{*id, std::string(fields[2]), std::string(fields[1]), std::string(fields[3])};
        if (!engine::WebAddress::IsWebAddress(game.videoUrl))
            return Refuse(error, entry + ": the video address is not http(s)");
        if (!engine::WebAddress::IsWebAddress(game.GameUrl))
            return Refuse(error, entry + ": the game address is not http(s)");
        games.push_back(std::move(game));
    }
    return games;
}
