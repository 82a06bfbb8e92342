#pragma once

class WinPopup;

namespace engine {
class Transform;
}

namespace scenes {

// The win popup of the chapter screen: a card with the title, the chapter's animation in its
// frame, the won level's badge, the gift bar, the coin counter and the video and next buttons,
// with the after-win step beside it.
class WinPopupView {
public:
    static WinPopup* Build(engine::Transform& canvas);
};

}  // namespace scenes
