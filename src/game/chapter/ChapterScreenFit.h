#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

// Keeps the chapter screen whole on any window shape: the picture and the board keep the
// reference width on screens taller than 9:16 (the camera sees more height) and the reference
// height on wider ones; the canvas follows the same side so that the controls stay on the board.
class ChapterScreenFit : public engine::Component {
public:
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
    static constexpr float kPixelsPerUnit = 100;

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> canvas;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();

    std::string TypeName() const override { return "ChapterScreenFit"; }
};
