#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SkeletonEventListener.h"

// The second half of a chapter's introduction: the globe spins, stops at the chapter's country
// (its "stop_" + FrameEarth event), a marker drops on the city and the player taps to go on.
class WorldMapPopup : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> AnimEarth, AnimCheckPoint;
    engine::Ref<engine::Image> ImageOverEarth;
    engine::Ref<engine::Text> txtLevelTittle, txtCity, txtCountry, txttaptocontinue;
    engine::Ref<engine::GameObject> btnNextScene;
    engine::Ref<engine::GameObject> imageBoder;
    std::string dataAnimEarth = "Skeletons/WorldMap/Earth";
    float timeXoay = 2.5f;
    float timeWait = 3;
    float timeCurrent = 0;
    std::int32_t idCountry = 0;
    std::vector<std::string> ListStringTitle{"UI_WorldMapTittle1", "UI_WorldMapTittle2", "UI_WorldMapTittle3"};
    std::int32_t currentIdChapter = 0;
    std::int32_t currrentIdLevelInChapter = 0;
    engine::TweenPtr seq1;
    bool isRunLoadScene = false;
    bool isCheckEvent = false;
    engine::Ref<engine::CanvasGroup> group;
    // The chapter screen's backdrop under the introduction; none in the main menu.
    engine::Ref<engine::GameObject> backdrop;
    // The main menu's continue: loads the chapter screen.
    std::function<void()> loadSceneChapter;
    // When the chapter's stop never comes round (data without it), the marker drops anyway.
    float maxSpinSeconds = 14;

    void Awake() override { gameObject().SetActive(false); }
    void OnDestroy() override;
    void Update() override;

    void OnOpen();
    void ShowAnimCountry();
    void OnClose();
    void _btnLoadSceneChapter();
    void HandleEvent(const std::string& eventName);
    bool IsShown() const { return gameObject().activeSelf(); }
    bool CanContinue() const { return btnNextScene && btnNextScene->activeSelf(); }

    std::string TypeName() const override { return "WorldMapPopup"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ShowCountry(bool firstTime);
    void StopGlobe();
    void DropMarker();
    void OnMarkerEvent(const std::string& eventName);
    std::string StopEventName() const;
    float Now() const;

    SkeletonEventListener earthEvents_, markerEvents_;
    engine::RoutineHandle drop_;
    bool closing_ = false;
};
