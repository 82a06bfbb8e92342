/*
 * Keeps a label in step with the coin or hint total by listening to that total's change event.
 * Start subscribes and then reads the stored value once, because the event tells only of changes.
 * The total must not change after Start: OnDestroy works out the event name from it again to
 * remove the same listener.
 */
#include "game/chapter/CounterText.h"

#include "engine/core/GameObject.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"

const char* CounterText::EventName() const {
    return total == Total::Coin ? EventName::On_Coin_Changed : EventName::On_Hint_Changed;
}

void CounterText::Start() {
    EventDispacher<std::int64_t>::AddListener(EventName(), Callback<std::int64_t>(this, &CounterText::OnChanged));
    listening_ = true;
    PenManager* pens = PenManager::instance();
    if (pens && pens->dataOfUser) OnChanged(total == Total::Coin ? pens->dataOfUser->coin : pens->dataOfUser->hint);
}

void CounterText::OnDestroy() {
    if (listening_) {
        EventDispacher<std::int64_t>::RemoveListener(EventName(), Callback<std::int64_t>(this, &CounterText::OnChanged));
    }
}

void CounterText::OnChanged(std::int64_t value) {
    if (auto* text = gameObject().GetComponent<engine::Text>()) text->text = std::to_string(value);
}

void CounterText::WriteState(nlohmann::json& out) const { out["total"] = total == Total::Coin ? "coin" : "hint"; }
