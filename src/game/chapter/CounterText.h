#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// A counter label that follows a wallet total ("On_Coin_Changed" or "On_Hint_Changed") and
// starts from the profile's value.
class CounterText : public engine::Component {
public:
    enum class Total { Coin, Hint };
    Total total = Total::Coin;

    void Start() override;
    void OnDestroy() override;
    void OnChanged(std::int64_t value);

    std::string TypeName() const override { return "CounterText"; }
    void WriteState(nlohmann::json& out) const override;

private:
    const char* EventName() const;
    bool listening_ = false;
};
