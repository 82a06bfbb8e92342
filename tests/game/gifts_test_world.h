/*
 * Sets up the surroundings in which tests open reward panels: the game-wide objects, a laid-out
 * canvas, fakes for the video and the sound, and two fake opening screens. The fixture's
 * constructor builds them in order and runs one frame, so a test body starts with its pointers
 * filled in. Each fake screen registers under its own mode, and a test sets the current mode,
 * opens a panel on the canvas and reads the counters afterwards.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core_test_fakes.h"
#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameHandler.h"
#include "game/economy/GiftPanelHost.h"
#include "game/economy/PenManager.h"

// The screen that opens the reward panels, counting what the panels ask of it.
template <GameState Mode>
class FakeGiftHost : public engine::Component, public GiftPanelHost {
public:
    engine::Ref<engine::GameObject> levelUp, supriseBox;
    int levelUpHidden = 0, supriseBoxHidden = 0, fades = 0, particlePlays = 0, particleHides = 0;
    bool hintButtonShown = true;

    // The slot is keyed by the mode's number, so the chapter host and the online host register
    // side by side and neither replaces the other.
    void Awake() override { ComponentSlot<GiftPanelHost, int(Mode)>::Register(this, *this); }
    engine::GameObject* PanelLevelUpClone() override { return levelUp.get(); }
    engine::GameObject* PanelSupriseBoxClone() override { return supriseBox.get(); }
    void HidePanelLevelUp() override {
        // Counted before the clone is looked at, so a request made with nothing left to destroy
        // still shows in the number.
        ++levelUpHidden;
        if (levelUp) engine::Destroy(levelUp.get());
    }
    void HidePanelSupriseBox() override {
        ++supriseBoxHidden;
        if (supriseBox) engine::Destroy(supriseBox.get());
    }
    void PlayLevelUpParticleAt(engine::Vec3) override { ++particlePlays; }
    void HideLevelUpParticle() override { ++particleHides; }
    void ShowHintButton(bool shown) override { hintButtonShown = shown; }
    void FadeOutAndIn(std::function<void()> whenCovered) override {
        ++fades;
        // Called at once, inside the fade call, so a test need not run frames for the cover; an
        // empty function would throw here.
        whenCovered();
    }
};

// The game-wide objects on a new player's profile, a canvas for the panels, a rewarded video
// that answers when told, a sound that records its effects and both opening screens.
class GiftWorldTest : public GameWorldTest {
protected:
    GiftWorldTest() {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        GameBootstrap::CreateGameWideObjects();
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>()->Layout(1080, 1920);
        canvas = &canvasObject->transform();
        video = engine::GameObject::Create("Video")->AddComponent<FakeRewardedVideo>();
        sound = engine::GameObject::Create("Sound")->AddComponent<FakeSound>();
        chapter = engine::GameObject::Create("ResultGameMode")->AddComponent<FakeGiftHost<GameState::ChapterMode>>();
        online = engine::GameObject::Create("GameOverController")->AddComponent<FakeGiftHost<GameState::OnlineMode>>();
        Frame();
    }

    void SetMode(GameState mode) { GameHandler::instance()->currentState = mode; }
    PenManager& pens() { return *PenManager::instance(); }
    DataOfUser& profile() { return *pens().dataOfUser; }

    // Gives every pen of the kind (received and usable), as if the player had won them all.
    void GiveAll(PenType kind) {
        // One index serves both lists, so entry i of listPenData must belong to pen i of listPens.
        for (size_t i = 0; i < pens().listPens.size(); ++i) {
            PenItem& pen = *pens().listPens[i];
            if (pen.pentype != kind) continue;
            pen.receive = pen.unlock = true;
            profile().listPenData[i].penReceive = true;
            // The profile keeps the opposite sense: penLock false goes with unlock true on the
            // pen.
            profile().listPenData[i].penLock = false;
        }
    }

    engine::GameObject* Open(const std::shared_ptr<const engine::Template>& recipe) {
        return engine::Instantiate(recipe, canvas);
    }

    engine::Transform* canvas = nullptr;
    FakeRewardedVideo* video = nullptr;
    FakeSound* sound = nullptr;
    FakeGiftHost<GameState::ChapterMode>* chapter = nullptr;
    FakeGiftHost<GameState::OnlineMode>* online = nullptr;
};
