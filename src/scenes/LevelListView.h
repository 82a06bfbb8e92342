#pragma once

namespace engine {
class Transform;
}
class MenuLevelMode;
class WinPopup;

namespace scenes {

// The chapter screen's level list (a strip of chapter cards with the pager, its arrows and the
// home button), the list button in the top bar, and the MenuLevelMode that holds them.
class LevelListView {
public:
    static MenuLevelMode* Build(engine::Transform& canvas, engine::Transform& topBar, WinPopup* winPopup);
};

}  // namespace scenes
