/*
 * Renders the gift panels off screen and checks that they cover more than half of the picture.
 * Each shot pairs a function that opens a panel with one that brings it to the moment worth
 * drawing, and the test runs them in list order within a single world. The mode, the pens given
 * away and the random sequence therefore carry over from one shot to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/economy/GiftItem.h"
#include "game/economy/LevelUpGift.h"
#include "game/economy/PanelLevelUp.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/economy/RandomGift.h"
#include "game/economy/SupriseBox.h"
#include "gifts_test_world.h"

namespace {

// The panels drawn by the software renderer at their telling moments; with DOODLE_GIFT_SHOTS
// set to a folder, each picture is also written there for a look.
class GiftPanelsLookTest : public GiftWorldTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    GiftPanelsLookTest() {
        // Drawn counts pixels that differ from this colour, so the value here and the one in its
        // mask must stay the same.
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->backgroundColor =
            engine::Color::FromHex("#9FD8F0");
        // Canvas, input and renderer share one size; otherwise the panel would be laid out for a
        // different area than the one measured.
        canvas->gameObject().GetComponent<engine::Canvas>()->Layout(kWidth, kHeight);
        engine::Input::SetScreenSize(kWidth, kHeight);
        renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    }

    // Share of pixels that differ from the sky behind the panel.
    double Drawn(const std::string& name) {
        renderer->RenderFrame(world());
        if (const char* folder = std::getenv("DOODLE_GIFT_SHOTS")) {
            renderer->WritePng(std::filesystem::path(folder) / (name + ".png"));
        }
        engine::PixelImage pixels = renderer->ReadPixels();
        int changed = 0;
        for (int y = 0; y < kHeight; ++y) {
            // The mask drops the top byte, so only the colour channels are compared.
            for (int x = 0; x < kWidth; ++x) changed += (pixels.at(x, y) & 0xFFFFFF) != 0x9FD8F0;
        }
        return double(changed) / (kWidth * kHeight);
    }

    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(GiftPanelsLookTest, EachPanelDrawsItsParts) {
    ASSERT_NE(renderer, nullptr);
    struct Shot {
        const char* name;
        std::function<engine::GameObject*()> open;
        std::function<void()> act;
    };
    // Where a handler owns the panel, the comma expression first stores it there and then returns
    // the plain pointer. The last shot sets no mode and relies on the online mode chosen by the
    // shot before it.
    const std::vector<Shot> shots{
        {"level_up_chapter_pen",
         [&] {
             SetMode(GameState::ChapterMode);
             return chapter->levelUp = Open(PanelLevelUp::MakeTemplate()), chapter->levelUp.get();
         },
         [&] { Seconds(3.5); }},
        {"level_up_online_hints",
         [&] {
             SetMode(GameState::OnlineMode);
             GiveAll(PenType::LevelUp);
             return online->levelUp = Open(PanelLevelUp::MakeTemplate()), online->levelUp.get();
         },
         [&] { Seconds(1); }},
        {"random_gift_three_open",
         [&] {
             SetMode(GameState::ChapterMode);
             return Open(PanelRandomGift::MakeTemplate());
         },
         [&] {
             // Three boxes are as many as one round of keys can open.
             for (int i : {0, 4, 8}) RandomGift::instance()->listGiftItem[i]->OnOpen(std::to_string(i) + ",0");
             Seconds(1);
         }},
        {"suprise_box_closed",
         [&] {
             SetMode(GameState::OnlineMode);
             return online->supriseBox = Open(PanelSupriseBox::MakeTemplate()), online->supriseBox.get();
         },
         [&] { Seconds(3.5); }},
        {"suprise_box_open",
         [&] { return online->supriseBox = Open(PanelSupriseBox::MakeTemplate()), online->supriseBox.get(); },
         [&] {
             Frame();
             online->supriseBox->GetComponent<SupriseBox>()->OnClick();
             video->EarnReward();
             Seconds(2.2);
         }},
    };
    // Seeded once for the whole list, so adding or moving a shot changes the gifts drawn in those
    // after it.
    engine::Random::Seed(5);
    for (const Shot& shot : shots) {
        engine::GameObject* panel = shot.open();
        Frame();
        shot.act();
        EXPECT_GT(Drawn(shot.name), 0.5) << shot.name;
        // The panel goes before the next one opens, or its pixels would count towards the next
        // picture.
        engine::Destroy(panel);
        Frame();
    }
}

}  // namespace
