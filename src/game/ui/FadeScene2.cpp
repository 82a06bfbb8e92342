/*
 * Fades two separate sets of graphics through FadeAll, the first to transparent and the second to
 * opaque. Within a set all the fades share one duration and ease, and completion is reported by
 * the entry at index 0 of the skeleton list alone.
 */
#include "game/ui/FadeScene2.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void FadeScene2::StartFadeScene(FadeCallback callback) {
    FadeAll(listImage1, listText1, listSkeleton1, {0, 0.2f, engine::Ease::Linear}, callback);
}

void FadeScene2::EndFadeScene(FadeCallback callback) {
    FadeAll(listImage2, listText2, listSkeleton2, {1, 0.25f, engine::Ease::InQuad}, callback);
}

void FadeScene2::FadeAll(const std::vector<engine::Ref<engine::Image>>& images,
                         const std::vector<engine::Ref<engine::Text>>& texts,
                         const std::vector<engine::Ref<engine::SkeletonGraphic>>& skeletons, Fade fade,
                         const FadeCallback& callback) {
    auto fadeOne = [&](engine::Graphic* graphic) -> engine::TweenPtr {
        // List entries may be null; they are skipped, and the null tween makes WhenDone do
        // nothing.
        if (!graphic) return nullptr;
        return engine::Tweens::DOFade(*graphic, fade.alpha, fade.seconds)->SetEase(fade.ease)->SetLink(this);
    };
    for (const auto& image : images) fadeOne(image.get());
    for (const auto& text : texts) fadeOne(text.get());
    for (size_t i = 0; i < skeletons.size(); ++i) {
        engine::TweenPtr tween = fadeOne(skeletons[i].get());
        // The test is on position, so with a null first entry and a valid second one, the second
        // fades but no callback follows. The callback is captured by value because the lambda runs
        // after this reference parameter is gone.
        if (i == 0) WhenDone(tween, [callback] { Call(callback); });
    }
}

void FadeScene2::WriteState(nlohmann::json& out) const {
    out["listImage1"] = listImage1.size();
    out["listText1"] = listText1.size();
    out["listSkeleton1"] = listSkeleton1.size();
    out["listImage2"] = listImage2.size();
    out["listText2"] = listText2.size();
    out["listSkeleton2"] = listSkeleton2.size();
}
