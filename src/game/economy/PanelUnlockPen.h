#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PenUnlockPanel.h"

class PenItem;

// The reveal of a pen bought for coins: a chest drops in, opens, and the pen rises out of it
// under its caption; then the pen becomes the pen in use and the reveal goes. Its waits run on
// the game-wide handler, so they finish even while the panel is hidden. The first one created
// fills the reveal role.
class PanelUnlockPen : public engine::Component, public PenUnlockPanel {
public:
    static constexpr float kChestFadeSeconds = 0.25f;
    static constexpr float kClickDelay = 0.5f;
    static constexpr float kMoveSeconds = 0.7f;
    static constexpr float kCaptionSeconds = 0.7f;
    static constexpr float kShownSeconds = 2.5f;
    static constexpr float kCaptionOutSeconds = 0.1f;

    engine::Ref<engine::GameObject> panleShowPenUnlock;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string idle = "idle", click = "click", in_idleAnim = "in_idle";
    engine::Ref<engine::Image> iconPen;
    engine::Ref<engine::GameObject> prize, portDown, portUp, portEffect, effectOpen, effectClick;
    std::vector<engine::Ref<engine::Image>> listImage;
    std::vector<engine::Ref<engine::Text>> listText;
    std::shared_ptr<PenItem> tempPen;

    bool IsRevealing() const;

    // PenUnlockPanel.
    void SetIconPen(const std::string& image) override;
    void OnOpen(PenItem& item) override;
    void OnClosePanel() override;

    void OnClick();
    void OnClose();
    void LoadUIPen();
    // The pen becomes the pen in use and the reveal closes now.
    void FinishReveal();

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PanelUnlockPen"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void OnClickComplete();
    void SetCaptionOpacity(float alpha, float seconds);
    static void PlayPop(engine::GameObject* effect);

    bool registered_ = false;
    bool listening_ = false;
    // Counts the reveals, so that a wait of one that was ended early does nothing to the next.
    int reveal_ = 0;
};
