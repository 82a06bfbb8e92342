#pragma once
#include <functional>

#include "engine/core/Component.h"

// Escape (the back key) takes a side panel's way out while the panel is up.
class PanelEscape : public engine::Component {
public:
    std::function<void()> onEscape;

    void Update() override;
    std::string TypeName() const override { return "PanelEscape"; }
};
