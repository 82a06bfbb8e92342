/*
 * Converts a promoted game to its stored JSON text and back. Writing takes the fields as they are;
 * reading checks them and gives none as soon as one does not fit.
 */
#include "game/services/AdsInfor.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/WebAddress.h"

std::string AdsInfor::ToJson() const {
    nlohmann::ordered_json stored;
    stored["ID"] = ID;
    stored["GameUrl"] = GameUrl;
    stored["videoUrl"] = videoUrl;
    stored["NameGame"] = NameGame;
    // Bytes that are not valid UTF-8 are replaced, where the default handler would throw.
    return stored.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<AdsInfor> AdsInfor::FromJson(const std::string& text) {
    // Parses without exceptions: broken text gives a discarded value, which is no object.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_object()) return std::nullopt;
    const auto id = stored.find("ID");
    // Checked at 64 bits before narrowing: 2147483647 passes, 2147483648 does not.
    if (id == stored.end() || !id->is_number_integer() || id->get<std::int64_t>() < 0 ||
        id->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    AdsInfor info;
    info.ID = id->get<std::int32_t>();
    for (auto [key, field] : {std::pair{"GameUrl", &info.GameUrl}, std::pair{"videoUrl", &info.videoUrl},
                              std::pair{"NameGame", &info.NameGame}}) {
        const auto value = stored.find(key);
        // A missing key leaves its field empty, so a record without NameGame can still pass.
        if (value == stored.end()) continue;
        if (!value->is_string()) return std::nullopt;
        *field = value->get<std::string>();
    }
    // Stored values come back into file names and the browser: held to what a list may carry.
    if (!engine::WebAddress::IsWebAddress(info.GameUrl) || !engine::WebAddress::IsWebAddress(info.videoUrl))
        return std::nullopt;
    return info;
}
