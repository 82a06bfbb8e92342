/*
 * Keeps a player's balances and converts the profile to and from JSON. Each wallet operation
 * checks its guard, computes the new total with saturation, stores it and only then dispatches the
 * event, so a listener that reads the profile sees the new value. DataUser listens to these events
 * to save, which means a balance assigned directly is not announced.
 */
#include "game/economy/DataOfUser.h"

#include <algorithm>
#include <limits>

#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/economy/StoredNumber.h"

namespace {

// Balances saturate at the ends of their range instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // An overflow needs both operands on the same side of zero, so the sign of b tells which end
    // was passed: the maximum plus 1 stays at the maximum.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    // Subtracting a negative number moves upwards, so the ends are swapped compared with
    // SaturatingAdd.
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

void RaiseCoin(std::int64_t total) { EventDispacher<std::int64_t>::Dispatch(EventName::On_Coin_Changed, total); }
void RaiseHint(std::int64_t total) { EventDispacher<std::int64_t>::Dispatch(EventName::On_Hint_Changed, total); }

}  // namespace

DataOfUser DataOfUser::NewPlayer() {
    DataOfUser profile;
    for (std::int32_t id = 0; id < kPenCount; ++id) profile.listPenData.push_back(NewPlayerPen(id));
    return profile;
}

PenData DataOfUser::NewPlayerPen(std::int32_t id) {
    const bool first = id == 0;
    // Pen 0 gets {0, true, false}; pen 3, for example, gets {3, false, true}.
    return PenData{id, first, !first};
}

void DataOfUser::AddCoin(std::int64_t addendCoin) {
    if (addendCoin < 0) return;
    coin = SaturatingAdd(coin, addendCoin);
    RaiseCoin(coin);
}

void DataOfUser::SpendCoin(std::int64_t subtractCoin) {
    // A balance that is already negative, which a loaded profile can hold, is left as it is and no
    // event is raised.
    if (coin < 0) return;
    // Spending 50 from a balance of 30 gives -20, which is raised to 0.
    coin = std::max<std::int64_t>(SaturatingSubtract(coin, subtractCoin), 0);
    RaiseCoin(coin);
}

void DataOfUser::AddHint(std::int64_t addendHint) {
    // The guard here looks at the balance, while the one in AddCoin looks at the amount.
    if (hint < 0) return;
    hint = SaturatingAdd(hint, addendHint);
    RaiseHint(hint);
}

void DataOfUser::SpendHint(std::int64_t subtractHint) {
    if (hint < 0) return;
    hint = std::max<std::int64_t>(SaturatingSubtract(hint, subtractHint), 0);
    RaiseHint(hint);
}

nlohmann::ordered_json DataOfUser::GetJData() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["exp"] = exp;
    json["level"] = level;
    json["coin"] = coin;
    json["hint"] = hint;
    json["penUse"] = penUse;
    json["playCountGift"] = playCountGift;
    json["playCountRate"] = playCountRate;
    auto pens = nlohmann::ordered_json::array();
    for (const auto& pen : listPenData) pens.push_back(pen.GetJData());
    json["listPenData"] = std::move(pens);
    return json;
}

DataOfUser DataOfUser::FromJData(const nlohmann::ordered_json& json) {
    DataOfUser profile;
    auto name = json.find("name");
    // The type is checked first because get<std::string>() throws on a value that is not a string.
    profile.name = name != json.end() && name->is_string() ? name->get<std::string>() : std::string();
    profile.exp = StoredNumber::Read<std::int64_t>(json, "exp");
    profile.level = StoredNumber::Read<std::int32_t>(json, "level");
    profile.coin = StoredNumber::Read<std::int64_t>(json, "coin");
    profile.hint = StoredNumber::Read<std::int64_t>(json, "hint");
    profile.penUse = StoredNumber::Read<std::int32_t>(json, "penUse");
    profile.playCountGift = StoredNumber::Read<std::int32_t>(json, "playCountGift");
    profile.playCountRate = StoredNumber::Read<std::int32_t>(json, "playCountRate");
    auto pens = json.find("listPenData");
    // A missing or mistyped list leaves the profile with no pens; the new-player pens are not
    // filled in here.
    if (pens != json.end() && pens->is_array()) {
        for (const auto& pen : *pens) {
            // A broken entry still takes a place in the list, so the pens after it keep their
            // positions.
            profile.listPenData.push_back(pen.is_object() ? PenData::FromJData(pen) : PenData{0, false, false});
        }
    }
    return profile;
}
