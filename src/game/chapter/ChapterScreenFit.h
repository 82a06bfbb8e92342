#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

// Keeps the chapter screen whole on any window shape: the picture and the board keep the
// reference width on screens taller than 9:16 (the camera sees more height) and the reference
// height on wider ones. On taller screens the board stays just above the bottom edge, under the
// player's thumbs, and the picture moves up into the middle of the sky above it; the canvas keeps
// the reference whole (`Canvas::keepReferenceWhole`), so controls anchored to its bottom stay on
// the board.
class ChapterScreenFit : public engine::Component {
public:
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
    static constexpr float kPixelsPerUnit = 100;

    engine::Ref<engine::Camera> camera;
    // The picture grows by at most this much on tall screens, keeping this much sky around it.
    static constexpr float kMaxPictureGrowth = 1.15f, kPictureMargin = 0.4f;

    // The picture's objects: their height and scale on the reference screen, and how tall the
    // picture stands there (world units) in the room it has (from the counters to the board).
    std::vector<engine::Ref<engine::GameObject>> picture;
    float pictureY = 0, pictureScale = 1, pictureHeight = 0, pictureRoom = 0;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();

    std::string TypeName() const override { return "ChapterScreenFit"; }
};
