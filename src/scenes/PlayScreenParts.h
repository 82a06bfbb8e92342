#pragma once
#include <functional>
#include <string>

#include "engine/math/Color.h"

class ChapterScreenFit;
class LineCreator;
class PanelHint;

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace scenes {

// Parts that both play screens build the same way.
class PlayScreenParts {
public:
    // The frame's height in world units at scale 1.
    static constexpr float kFrameHeight = 10.2f;

    struct WorldParts {
        engine::Camera* camera = nullptr;
        engine::GameObject* frame = nullptr;
        engine::GameObject* picture = nullptr;  // the parent of the picture's objects
        LineCreator* board = nullptr;
        ChapterScreenFit* fit = nullptr;  // set by FittedCanvas
    };
    // The camera and the event system; the picture's frame at (0, y) in the upper half, and the
    // drawing board below on its sheet of paper.
    static WorldParts PictureAndBoard(float pictureY, float pictureScale);
    // The screen's canvas, laid out at once (so that the transitions are sized for this screen),
    // with the camera and the picture kept fitted to the window's shape; `pictureRoom` is the
    // height between the screen's top parts and the board on the reference screen.
    static engine::GameObject* FittedCanvas(WorldParts& parts, float pictureY, float pictureScale,
                                            float pictureRoom);

    struct WordBannerParts {
        engine::GameObject* banner = nullptr;
        engine::Text* draw = nullptr;
        engine::Text* keyword = nullptr;
        engine::Text* result = nullptr;  // the running comment below the banner
    };
    // The word to draw, at the top of the board.
    static WordBannerParts WordBanner(engine::Transform& canvas);

    struct ControlParts {
        engine::Button* clear = nullptr;
        engine::Button* skip = nullptr;
        engine::Button* hint = nullptr;
        engine::Text* hintNumber = nullptr;
        engine::Button* hintByAds = nullptr;
    };
    // Erase, skip, and hint (with the hint count) or a hint for a video, along the board's bottom.
    static ControlParts BoardControls(engine::Transform& canvas, engine::Color skipFill, std::function<void()> clear,
                                      std::function<void()> skip, std::function<void()> hint,
                                      std::function<void()> hintByAds);

    // The pen panel's button, on the board between erase and skip.
    static engine::Button* PenButton(engine::Transform& canvas, std::function<void()> onClick);

    // A star particle effect in the world, created inactive: a looping glow or a one-off burst.
    static engine::GameObject* Effect(const std::string& name, engine::Color a, engine::Color b, bool loop,
                                      int sortingOrder);

    struct HintPanelParts {
        PanelHint* panel = nullptr;
        engine::Image* hintImage = nullptr;
    };
    // The hint panel over the whole canvas, hidden until a hint is taken; Close closes it.
    static HintPanelParts HintPanel(engine::Transform& canvas);
    // The notice that the recognizer cannot be reached, hidden; Ok closes it.
    static engine::GameObject* NoInternetPanel(engine::Transform& canvas);
};

}  // namespace scenes
