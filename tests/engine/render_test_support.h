#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine::testing {

struct Rgba {
    int r = 0, g = 0, b = 0;
};

// A world with a camera (black background) and a canvas laid out 1:1 on a small screen,
// drawn by the software renderer.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 300;

    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize(kWidth, kHeight);
        world_ = std::make_unique<World>();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        Camera* camera = cameraObject->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
        camera->orthographicSize = kHeight / 200.f;  // 100 pixels per world unit on this screen
        canvasObject_ = GameObject::Create("Canvas");
        canvas_ = canvasObject_->AddComponent<Canvas>();
        canvas_->referenceResolution = {float(kWidth), float(kHeight)};
        canvas_->Layout(kWidth, kHeight);
        renderer_ = Renderer::CreateSoftware(kWidth, kHeight);
        ASSERT_NE(renderer_, nullptr);
    }

    void TearDown() override {
        renderer_.reset();
        world_.reset();
    }

    // A UI object with its rectangle given in screen pixels from the bottom-left corner.
    GameObject* UiObject(const std::string& name, float x, float y, float w, float h, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent ? parent : &canvasObject_->transform());
        Transform& t = object->transform();
        t.SetAnchors({0, 0}, {0, 0});
        t.SetPivot({0, 0});
        t.SetAnchoredPosition({x, y});
        t.SetSizeDelta({w, h});
        return object;
    }

    void Draw() {
        pixels_.reset();
        renderer_->RenderFrame(*world_);
    }

    // A pixel by screen position with y up, as the game counts it.
    Rgba Pixel(int x, int yUp) const {
        if (!pixels_.has_value()) pixels_ = renderer_->ReadPixels();
        uint32_t p = pixels_->at(x, kHeight - 1 - yUp);
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }
    // Pixels brighter than the black background inside a screen rectangle (y up).
    int LitPixels(int x0, int y0, int x1, int y1, int threshold = 40) const {
        int lit = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Rgba p = Pixel(x, y);
                if (p.r + p.g + p.b > threshold) ++lit;
            }
        }
        return lit;
    }

    static std::string Fixture(const std::string& name) {
        return std::filesystem::absolute("tests/engine/fixtures/render/" + name).string();
    }

    std::unique_ptr<World> world_;
    GameObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    mutable std::optional<PixelImage> pixels_;
};

}  // namespace engine::testing
