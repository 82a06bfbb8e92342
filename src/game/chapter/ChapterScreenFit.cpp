#include "game/chapter/ChapterScreenFit.h"

#include <algorithm>

#include "engine/input/Input.h"

void ChapterScreenFit::Fit() {
    const float width = static_cast<float>(engine::Input::screenWidth());
    const float height = static_cast<float>(engine::Input::screenHeight());
    if (width <= 0 || height <= 0) return;
    const bool tallerThanReference = height / width > kReferenceHeight / kReferenceWidth;
    if (camera) {
        const float halfHeight = kReferenceHeight / kPixelsPerUnit / 2;
        camera->orthographicSize = std::max(halfHeight, kReferenceWidth / kPixelsPerUnit / 2 * height / width);
    }
    if (canvas) canvas->matchWidthOrHeight = tallerThanReference ? 0.f : 1.f;
}
