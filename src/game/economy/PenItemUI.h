#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PenItem;

// One cell of the pen panel: the pen's icon and name, its ink drawing a sample (faded while
// the pen is not the player's), the video button of a pen given but still locked, and the
// in-use mark and frame of the chosen pen.
class PenItemUI : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> useButton, equipButton, selectedImage;
    engine::Ref<engine::Button> thisButton;
    engine::Ref<engine::Text> penName;
    // Holds the pen's demonstration drawing, ink and sparks.
    engine::Ref<engine::CanvasGroup> sample;
    std::shared_ptr<PenItem> penItem;

    // Makes the pen the pen in use for new strokes, and on the chapter board swaps the
    // pen-tip effect for the pen's own.
    static void ApplyPen(PenItem& pen);
    // Whether a cell lets the player pick the pen: given, or already paid for.
    static bool IsSelectable(const PenItem& pen);

    void Init(std::shared_ptr<PenItem> pen);
    void UpdateUI();
    void ChangeItemSelected();
    void OnPenButtonClick();
    void OnUseButtonClick();

    std::string TypeName() const override { return "PenItemUI"; }
    void WriteState(nlohmann::json& out) const override;

private:
    bool IsChosen() const;
    static void GrantVideoUnlock(std::int32_t penId);
};
