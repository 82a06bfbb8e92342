#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chapter_screen_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/StateDump.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderGroup.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/WinPopup.h"
#include "game/chapter/WinPopupScreen.h"
#include "game/core/ComponentSlot.h"

// The play screen, the win popup and the surprise box, drawn frame by frame as the game draws
// them and compared with pictures of the same moments taken with the renderer as it was before
// its latest fast paths (tests/game/look/*.png). Pixels may differ only on the edges of rounded
// panels (their pill ends were drawn a pixel rounder once); everywhere else the frames match.
//
// The same frames are also drawn the plain way, in full every frame (no cached bottom, no calls
// left out: Renderer::UseFrameShortcuts(false)), and must match it however the screens are laid out.
//
// The pictures are only comparable while the screens are laid out as they were: each comes with
// a fingerprint of the screen's object dump, and a screen laid out otherwise since is skipped
// with a note. DOODLE_LOOK_REFERENCE_DIR=dir writes new pictures and fingerprints there instead.
namespace {

constexpr int kWidth = 540, kHeight = 960;
// A channel may move this much anywhere (rounding); more is a visible difference.
constexpr int kChannelTolerance = 6;
// How far from a rounded panel's rectangle its edge pixels may lie, in target pixels.
constexpr float kPanelEdgeMargin = 3;

std::filesystem::path LookFolder() { return engine::Resources::SourceDataDir() / ".." / "tests" / "game" / "look"; }

// FNV-1a over the dump's text: stable from build to build.
std::string Fingerprint(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    std::ostringstream out;
    out << std::hex << hash;
    return out.str();
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ChannelDifference(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return largest;
}

class RenderLook : public ChapterScreenWorldTest {
protected:
    void Open(int frontier = 0, int lastWon = -1) {
        engine::Random::Seed(7);
        SectionSettings::CurrentLevel(frontier);
        SectionSettings::LastProcessingLevel(frontier);
        SectionSettings::LastWinLevel(lastWon);
        OpenChapterScreen();
        renderer_ = engine::Renderer::CreateSoftware(kWidth, kHeight);
        plain_ = engine::Renderer::CreateSoftware(kWidth, kHeight);
        plain_->UseFrameShortcuts(false);
    }
    // Game time with every frame drawn, as on screen.
    void Play(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            Frame();
            renderer_->RenderFrame(world());
            plain_->RenderFrame(world());
        }
    }
    void Win() {
        GameChapterController::instance()->SetDoneCheck();
        Play(GameChapterController::instance()->timeOfAnim + 0.1);
    }

    // Rounded panels on screen, in target pixels, grown by the edge margin.
    std::vector<engine::Rect> RoundedPanelAreas() {
        std::vector<engine::Rect> areas;
        const float sx = float(kWidth) / engine::Input::screenWidth(), sy = float(kHeight) / engine::Input::screenHeight();
        for (engine::Image* image : world().FindObjectsOfType<engine::Image>()) {
            if (image->type != engine::Image::Type::RoundedPanel) continue;
            engine::Rect r = engine::Canvas::ScreenRect(image->transform());
            float top = engine::Input::screenHeight() - (r.y + r.height);
            areas.push_back({r.x * sx - kPanelEdgeMargin, top * sy - kPanelEdgeMargin,
                             r.width * sx + 2 * kPanelEdgeMargin, r.height * sy + 2 * kPanelEdgeMargin});
        }
        return areas;
    }

    // Pixels further apart than the rounding allows.
    static int Differences(const engine::PixelImage& a, const engine::PixelImage& b) {
        int changed = 0;
        for (size_t i = 0; i < a.argb.size(); ++i) changed += ChannelDifference(a.argb[i], b.argb[i]) > kChannelTolerance;
        return changed;
    }

    // Pixels of `a` unlike every pixel within two pixels of the same place in `b`: what differs
    // beyond a layer's edge that falls a pixel or two apart, or is shaded otherwise at another
    // raster size.
    static int DifferencesBeyondAnEdge(const engine::PixelImage& a, const engine::PixelImage& b) {
        constexpr int kReach = 2, kEdgeTolerance = 48;
        int changed = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                bool near = false;
                for (int dy = -kReach; dy <= kReach && !near; ++dy) {
                    for (int dx = -kReach; dx <= kReach && !near; ++dx) {
                        const int nx = std::clamp(x + dx, 0, b.width - 1), ny = std::clamp(y + dy, 0, b.height - 1);
                        near = ChannelDifference(a.at(x, y), b.at(nx, ny)) <= kEdgeTolerance;
                    }
                }
                changed += !near;
            }
        }
        return changed;
    }

    void ExpectLooksAsBefore(const std::string& name) {
        const engine::PixelImage now = renderer_->ReadPixels();
        // Whatever the screens look like now: the frame's shortcuts draw them as the plain way does.
        EXPECT_EQ(Differences(now, plain_->ReadPixels()), 0) << name << ": the frame's shortcuts changed it";
        const std::string fingerprint = Fingerprint(engine::StateDump::Objects().dump());
        if (const char* out = std::getenv("DOODLE_LOOK_REFERENCE_DIR")) {
            ASSERT_TRUE(engine::PngWriter::Write(now, std::filesystem::path(out) / (name + ".png")));
            std::ofstream(std::filesystem::path(out) / (name + ".layout")) << fingerprint << "\n";
            return;
        }
        const std::string stored = ReadText(LookFolder() / (name + ".layout"));
        if (stored.substr(0, stored.find('\n')) != fingerprint) {
            GTEST_SKIP() << name << " is laid out otherwise than when its picture was taken; "
                         << "take new pictures with DOODLE_LOOK_REFERENCE_DIR";
        }
        const engine::PixelImage before = engine::ImageRasterizer::Rasterize(LookFolder() / (name + ".png"), 0, 0);
        ASSERT_EQ(before.width, kWidth);
        ASSERT_EQ(before.height, kHeight);
        const std::vector<engine::Rect> panels = RoundedPanelAreas();
        int changed = 0, changedOutsidePanels = 0;
        engine::PixelImage differences = now;  // changed pixels in red over the frame, dimmed
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                differences.at(x, y) = 0xFF000000u | ((now.at(x, y) >> 2) & 0x3F3F3Fu);
                if (ChannelDifference(now.at(x, y), before.at(x, y)) <= kChannelTolerance) continue;
                differences.at(x, y) = 0xFFFF0000u;
                ++changed;
                engine::Vec2 p{x + 0.5f, y + 0.5f};
                bool onPanel = std::any_of(panels.begin(), panels.end(), [&](const engine::Rect& r) { return r.Contains(p); });
                if (!onPanel) ++changedOutsidePanels;
            }
        }
        const auto differencesFile = std::filesystem::temp_directory_path() / ("look-differences-" + name + ".png");
        engine::PngWriter::Write(differences, differencesFile);
        EXPECT_EQ(changedOutsidePanels, 0) << name << ": pixels changed away from every rounded panel; see " << differencesFile;
        // Edges only: a thin line around each panel (under one percent of these frames).
        EXPECT_LT(changed, kWidth * kHeight * 3 / 200) << name << ": more than a panel's edge changed";
    }

    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::Renderer> plain_;  // the same frames drawn without the fast paths
};

// While the won picture sways and cross-fades, its layers are drawn at rest into one picture that
// is stretched as a whole: it must look as the layers stretched one by one (the group left out),
// but for layers' edges falling a pixel or two apart (both sample the nearest pixel); and the
// frame's shortcuts must draw it as the plain way does.
TEST_F(RenderLook, TheSwayingPictureLooksAsItsLayersDrawnOneByOne) {
    Open();
    auto layered = engine::Renderer::CreateSoftware(kWidth, kHeight);
    layered->UseFrameShortcuts(false);
    const std::vector<engine::RenderGroup*> groups = world().FindObjectsOfType<engine::RenderGroup>();
    ASSERT_FALSE(groups.empty()) << "the chapter's picture is a group";
    GameChapterController::instance()->SetDoneCheck();
    // The cross-fade from the sad to the happy picture starts 1.25 s after the match; the
    // sway goes on after it until the popup.
    const struct {
        const char* name;
        double at;
    } moments[] = {{"cross-fade begun", 1.35}, {"mid cross-fade", 1.7}, {"cross-fade ending", 2.0}, {"swaying", 2.6}};
    int frame = 0;
    for (const auto& moment : moments) {
        for (; frame < int(moment.at * 60 + 0.5); ++frame) {
            Play(1.0 / 60);
            for (engine::RenderGroup* group : groups) group->SetEnabled(false);
            layered->RenderFrame(world());
            for (engine::RenderGroup* group : groups) group->SetEnabled(true);
        }
        EXPECT_GT(renderer_->stats().composedCalls, 0) << moment.name << ": drawn from the composed picture";
        const engine::PixelImage now = renderer_->ReadPixels();
        // A layer left out or drawn at another opacity changes thousands of pixels.
        EXPECT_LT(DifferencesBeyondAnEdge(now, layered->ReadPixels()), kWidth * kHeight / 200) << moment.name;
        EXPECT_EQ(Differences(now, plain_->ReadPixels()), 0) << moment.name << ": the frame's shortcuts changed it";
    }
}

TEST_F(RenderLook, ThePlayScreenLooksAsBefore) {
    Open();
    Play(1);
    ExpectLooksAsBefore("play_screen");
}

TEST_F(RenderLook, TheWinPopupLooksAsBefore) {
    Open();
    Win();
    Play(3.5);  // the gift bar has moved and the Next button is in
    ExpectLooksAsBefore("win_popup");
}

TEST_F(RenderLook, TheSurpriseBoxLooksAsBefore) {
    Open(3, 2);
    Win();
    Play(6.6);  // the box has opened behind its curtain and its buttons have grown in
    ExpectLooksAsBefore("surprise_box");
}

}  // namespace
