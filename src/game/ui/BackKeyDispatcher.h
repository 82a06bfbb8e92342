#pragma once
#include "engine/core/Component.h"

// Game-wide: turns each Escape press into one BackKey press.
class BackKeyDispatcher : public engine::Component {
public:
    void Update() override;
    std::string TypeName() const override { return "BackKeyDispatcher"; }
};
