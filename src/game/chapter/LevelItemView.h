#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "game/chapter/Level.h"

// One level's button on a chapter card of the level list: locked, open or passed (ticked).
// An open or passed level is played when pressed.
class LevelItemView : public engine::Component {
public:
    std::string unlockAnim = "unlock";
    std::string lockAnim = "lock";
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    engine::Ref<engine::Text> levelIdText;
    engine::Ref<engine::GameObject> tickObj;
    Level level;

    void Init(const Level& shown);
    // Reads the level's state again from the level sequence and shows it.
    void UpdateUI();
    bool Passed() const { return level.passed; }
    bool IsOpen() const { return level.passed || level.progressing; }
    void OnLevelButtonClick();
    // Plays a level chosen from the list: the in-game music instead of the chapter's sound, then
    // the level behind the curtain.
    static void Play(const Level& chosen);

    std::string TypeName() const override { return "LevelItemView"; }
    void WriteState(nlohmann::json& out) const override;
};
