/*
 * Declares the component that swaps the drawing board for the level list. Its code tests
 * canvasScaler, fadeScene5 and listLevelPopup before use, so a scene may leave these unset.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/chapter/ChapterScreenFit.h"
#include "game/ui/FadeScene5.h"

class WinPopup;
class ListLevelPopup;
class LevelAnimationPopup;
class WorldMapPopup;

// The chapter screen's holder of popups and of the level-list button. One per chapter screen.
class MenuLevelMode : public engine::Component {
public:
    engine::Ref<WinPopup> winPopup;
    engine::Ref<ListLevelPopup> listLevelPopup;
    engine::Ref<engine::Component> panelRate;
    engine::Ref<LevelAnimationPopup> levelAnimationPopup;
    engine::Ref<WorldMapPopup> worldMapPopup;
    engine::Ref<engine::GameObject> backgroundForAnimAndWorldMap;
    engine::Ref<ChapterScreenFit> canvasScaler;
    engine::Ref<FadeScene5> fadeScene5;

    // Valid between Awake, which registers the component, and OnDestroy, which takes it out again.
    static MenuLevelMode* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnListLevelButtonClick();
    void ShowRate();

    std::string TypeName() const override { return "MenuLevelMode"; }
    void WriteState(nlohmann::json& out) const override;

private:
    // Reached either through the curtain's callback or directly from the button handler.
    void OpenListBehindCurtain();
};
