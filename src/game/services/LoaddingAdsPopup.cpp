#include "game/services/LoaddingAdsPopup.h"

#include "engine/core/GameObject.h"
#include "game/services/Bridge.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* view = object.get()) view->SetActive(shown);
}

}  // namespace

bool LoaddingAdsPopup::VideoReady() const {
    if (videoAvailable) return videoAvailable();
    const Bridge* bridge = Bridge::instance();
    return bridge && bridge->isAvailableVideoAds();
}

void LoaddingAdsPopup::OnEnable() {
    if (VideoReady()) return;
    isOpen = true;
    countCheck = 0;
    SetShown(Loadding, true);
    SetShown(Novideo, false);
    StopRoutine(checking_);
    checking_ = StartRoutine(CheckForVideo());
}

engine::Routine LoaddingAdsPopup::CheckForVideo() {
    while (true) {
        countCheck += 1;
        if (countCheck > kChecks) {
            SetShown(Loadding, false);
            SetShown(Novideo, true);
            co_return;
        }
        if (VideoReady()) {
            StartRoutine(Close());
            if (current) current();
            co_return;
        }
        co_await engine::WaitSeconds{kCheckSeconds};
    }
}

engine::Routine LoaddingAdsPopup::Close() {
    co_await engine::WaitSeconds{kCloseSeconds};
    isOpen = false;
    gameObject().SetActive(false);
}

void LoaddingAdsPopup::WriteState(nlohmann::json& out) const {
    out["countCheck"] = countCheck;
    out["isOpen"] = isOpen;
    out["Loadding"] = Loadding && Loadding->activeSelf();
    out["Novideo"] = Novideo && Novideo->activeSelf();
}
