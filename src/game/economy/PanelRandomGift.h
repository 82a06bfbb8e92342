#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {
class BoneFollower;
class GameObject;
class Image;
class SkeletonGraphic;
}  // namespace engine
class GiftItem;
class RandomGift;

// The random gift's panel: the key row, the boxes' staggered idle, the one more-keys video and
// closing. The first one created is the registered one.
class PanelRandomGift : public engine::Component {
public:
    engine::Ref<engine::Image> imgTopPrize;
    std::vector<engine::Ref<engine::GameObject>> key;
    std::vector<engine::Ref<engine::GameObject>> buttonGift;
    std::vector<engine::Ref<GiftItem>> giftAnims;
    engine::Ref<engine::GameObject> ShowKeyGO;
    engine::Ref<engine::GameObject> SelectAgift;
    engine::Ref<engine::GameObject> btnMoreKeyGO;
    engine::Ref<engine::GameObject> btnBackPanel;
    engine::Ref<engine::SkeletonGraphic> moreKeySkeletonGraphic;
    std::string openNowIdleAnim = "idle", openNowIdle2Anim = "idle2";
    engine::Ref<engine::BoneFollower> boneFollower;
    std::string bone1Name = "bone1", bone2Name = "bone2";
    bool isWatchVideoMoreKey = false;
    engine::MainThreadQueue ExecuteOnMainThread;

    // Nine boxes dealt from four coin, four hint and one pen prize; shown and ready to deal.
    static std::shared_ptr<const engine::Template> MakeTemplate();
    static PanelRandomGift* instance();

    void _btnMoreKey();
    void ShowbtnMoreKey();
    void HideKey(int click);
    void ShowKey();
    void HideKeyRowAndPrompt();
    // Both rounds' keys are used: the prompt goes and the close button comes back.
    void KeysUsedUp();
    // Draws the eye to the more-keys button while it is up.
    void PulseMoreKeys();
    void OnPlayEffect(int idButton, int indextEffect);
    void OnClose();
    void ResetRandomGift() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PanelRandomGift"; }
    void WriteState(nlohmann::json& out) const override;

private:
    RandomGift* Gift() const;
    engine::Routine StaggeredIdle();
    void PlayIdleOf(size_t from, size_t to);
    void MoreKeysEarned();
};
