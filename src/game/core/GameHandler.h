#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Template.h"
#include "game/core/GameState.h"
#include "game/core/TextInputLink.h"

class PenItem;

// The game-wide handler: the mode the player is in, the current pen's stroke and effect
// templates, the recognizer choice, the main-thread action queue, the player-name field and the
// hint grant. A new handler replaces the one that survived (destroying its object), so the
// handler belongs to the main menu and reads MainMenu whenever the menu is on screen.
class GameHandler : public engine::Component {
public:
    TextInputLink playerName;
    std::vector<std::shared_ptr<PenItem>> listPenView;
    std::shared_ptr<const engine::Template> linePrefab;
    std::shared_ptr<const engine::Template> effectPen;
    GameState currentState = GameState::MainMenu;
    bool useOfflineModel = false;
    // Work handed over from other threads; run in the handler's per-frame step.
    engine::MainThreadQueue ExecuteOnMainThread;

    static GameHandler* instance();

    // Applies the stored interface language, or stores the device's on the first start.
    void SetLanguage();
    // Takes the name field as the player's name ("Player" and four digits when empty) and saves.
    void SetNamePlayer();
    // Grants hints with a fly-in; a single hint is the reward of a rewarded video.
    void UpHint(int hint);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void DeliverHints(int hint);
    static void SaveProfile();
};
