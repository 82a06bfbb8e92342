/*
 * Widens the camera's view until the reference picture fits the window, then shifts camera and
 * picture by the height gained. Positions are computed from reference values, not from the last
 * result, so running it every frame doesn't add up.
 */
#include "game/chapter/ChapterScreenFit.h"

#include <algorithm>

#include "engine/input/Input.h"

void ChapterScreenFit::Fit() {
    const float width = static_cast<float>(engine::Input::screenWidth());
    const float height = static_cast<float>(engine::Input::screenHeight());
    if (width <= 0 || height <= 0 || !camera) return;
    const float halfHeight = kReferenceHeight / kPixelsPerUnit / 2;
    // A 1080 by 2400 window needs 5.4 * 2400 / 1080 = 12 against the reference 9.6, which leaves
    // 2.4 spare.
    camera->orthographicSize = std::max(halfHeight, kReferenceWidth / kPixelsPerUnit / 2 * height / width);
    // The height seen beyond the reference, half of it above and half below the picture.
    const float spare = camera->orthographicSize - halfHeight;
    engine::Vec3 eye = camera->transform().position();
    // Raising the camera by the spare keeps the bottom edge in place: 2.4 - 12 = -9.6.
    camera->transform().SetPosition({eye.x, spare, eye.z});
    const float growth = pictureHeight > 0 ? std::clamp((pictureRoom + 2 * spare - kPictureMargin) / pictureHeight,
                                                        1.f, kMaxPictureGrowth)
                                           : 1.f;
    for (const auto& part : picture) {
        if (!part) continue;
        const engine::Vec3 at = part->transform().position();
        part->transform().SetPosition({at.x, pictureY + spare, at.z});
        part->transform().SetLocalScale({pictureScale * growth, pictureScale * growth, 1});
    }
}
