#pragma once
#include <string>

class PenItem;

// The reveal panel of a pen unlocked for coins (PanelUnlockPen fills this role through
// ComponentSlot<PenUnlockPanel>). Opening it ends by making the pen the pen in use.
class PenUnlockPanel {
public:
    virtual ~PenUnlockPanel() = default;
    // Shows the pen's icon (an image resource path) in the panel.
    virtual void SetIconPen(const std::string& image) = 0;
    virtual void OnOpen(PenItem& item) = 0;
    // Hides the whole panel at once (a shop opens over it).
    virtual void OnClosePanel() = 0;
};
