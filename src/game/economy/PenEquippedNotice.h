#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class PenItem;

// A card that tells the player a gift has put a new pen in their hand: the pen's icon and
// "New pen!" pop in at the top of the screen, over the reward panels, and go after a moment.
// A pen paid by a video waits for the video to be closed. The play screen makes one; gifts
// that equip a pen show it through ShowFor.
class PenEquippedNotice : public engine::Component {
public:
    static constexpr float kShownSeconds = 2.5f;
    static constexpr float kPopSeconds = 0.25f;
    static constexpr int kSortingOrder = 900;  // over the panels, under the house ads

    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> label;
    std::string shownPen;    // the pen's name while the card is up
    std::string waitingPen;  // the pen's name while a full-screen ad keeps the card back

    // The notice, hidden, on a canvas of its own under `parent`.
    static PenEquippedNotice* Create(engine::Transform& parent);
    static PenEquippedNotice* instance();
    // Shows the pen on the play screen's notice, if there is one.
    static void ShowFor(const PenItem& pen);

    void Show(const PenItem& pen);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void Pop();

    std::string waitingIcon_;
    engine::RoutineHandle hiding_;
};
