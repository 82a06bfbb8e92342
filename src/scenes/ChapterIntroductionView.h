#pragma once

class LevelAnimationPopup;
class MenuLevelMode;

namespace engine {
class Transform;
}

namespace scenes {

// The chapter introduction of the chapter screen: the backdrop, the chapter animation popup with
// its skip button, and the world map with the spinning globe, the marker and the way on.
class ChapterIntroductionView {
public:
    static void Build(engine::Transform& canvas, MenuLevelMode& menu);
    // The same three, for the main menu's way into a new chapter; the popup holds the others.
    static LevelAnimationPopup* BuildIntroduction(engine::Transform& canvas);
};

}  // namespace scenes
