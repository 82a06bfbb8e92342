#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/services/HouseAdScreens.h"

// What every screen's layout keeps at every window shape players have.
namespace layout {

struct Shape {
    int width, height;
};

inline std::string ShapeName(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// One reference pixel on this screen; every canvas keeps the 1080 x 1920 reference whole.
inline float ReferencePixel(const Shape& shape) {
    const engine::Vec2 screen{float(shape.width), float(shape.height)};
    return engine::Canvas::ScaleFactorFor(screen, {1080, 1920}, engine::Canvas::MatchKeepingReferenceWhole(screen, {1080, 1920}));
}

// The house ads' banner strip, or none.
inline engine::GameObject* Banner() {
    auto* ads = engine::FindObjectOfType<HouseAdScreens>(true);
    if (!ads) return nullptr;
    for (engine::Transform* child : ads->transform().children()) {
        if (child->gameObject().name() == "Banner") return &child->gameObject();
    }
    return nullptr;
}

inline bool BannerShown() {
    const engine::GameObject* banner = Banner();
    return banner && banner->activeInHierarchy();
}

// Every pressable button under the root: on screen, at least 120 reference pixels each way,
// and, where the banner may show, off its strip. A button folded away to nothing (the rows of
// a closed list) cannot be pressed and is passed over.
inline void CheckButtons(const std::string& screen, const Shape& shape, engine::GameObject& root, bool underBanner) {
    engine::GameObject* banner = Banner();
    if (underBanner) {
        ASSERT_NE(banner, nullptr) << screen;
    } else {
        EXPECT_FALSE(BannerShown()) << screen;
    }
    const engine::Rect strip = underBanner ? engine::Canvas::ScreenRect(banner->transform()) : engine::Rect{0, 0, 0, 0};
    const float least = 120 * ReferencePixel(shape) - 0.5f;
    int buttons = 0;
    std::vector<std::pair<engine::Button*, engine::Rect>> placed;
    for (engine::Button* button : root.GetComponentsInChildren<engine::Button>()) {
        if (!button->gameObject().activeInHierarchy() || !button->interactable()) continue;
        const engine::Rect r = engine::Canvas::ScreenRect(button->transform());
        if (r.width <= 0 || r.height <= 0) continue;
        const std::string where = screen + " " + ShapeName(shape) + " " + button->gameObject().name();
        ++buttons;
        // A press meant for one button must not land on its neighbour.
        for (const auto& [other, o] : placed) {
            if (button->transform().IsChildOf(&other->transform()) || other->transform().IsChildOf(&button->transform())) continue;
            const bool apart = r.x + r.width <= o.x + 0.5f || o.x + o.width <= r.x + 0.5f ||
                               r.y + r.height <= o.y + 0.5f || o.y + o.height <= r.y + 0.5f;
            EXPECT_TRUE(apart) << where << " overlaps " << other->gameObject().name();
        }
        placed.emplace_back(button, r);
        EXPECT_GE(r.width, least) << where;
        EXPECT_GE(r.height, least) << where;
        if (underBanner) {
            EXPECT_GE(r.y, strip.y + strip.height) << where << " lies under the banner";
        }
        EXPECT_GE(r.x, 0) << where;
        EXPECT_LE(r.x + r.width, shape.width) << where;
        EXPECT_LE(r.y + r.height, shape.height) << where;
    }
    EXPECT_GT(buttons, 0) << screen;
}

// With DOODLE_LAYOUT_SHOTS set to a folder, the frame is written there as a PNG for a look
// (in the language DOODLE_LAYOUT_LANGUAGE names, when set).
inline void Shot(engine::World& world, const std::string& name, const Shape& shape) {
    const char* folder = std::getenv("DOODLE_LAYOUT_SHOTS");
    if (!folder) return;
    auto renderer = engine::Renderer::CreateSoftware(shape.width, shape.height);
    renderer->RenderFrame(world);
    const char* language = std::getenv("DOODLE_LAYOUT_LANGUAGE");
    renderer->WritePng(std::filesystem::path(folder) /
                       (name + "_" + ShapeName(shape) + (language ? std::string("_") + language : "") + ".png"));
}

}  // namespace layout
