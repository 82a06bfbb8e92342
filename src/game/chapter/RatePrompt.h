#pragma once

// The rating prompt (PanelRate fills this role through ComponentSlot<RatePrompt>); it decides
// itself whether to appear.
class RatePrompt {
public:
    virtual ~RatePrompt() = default;
    virtual void OnOpen() = 0;
};
