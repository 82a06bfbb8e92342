/*
 * Holds the player's shared state and carries work over to the frame step. Start takes the pens
 * and the name from PenManager and settles the language; Update then empties the action queue each
 * frame. UpHint does not pay directly: it queues DeliverHints, which picks a fly-in or a plain
 * credit by currentState. The profile is saved when the application pauses or quits and when a
 * name is taken.
 */
#include "game/core/GameHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/SingleInstance.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "game/core/ComponentSlot.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/core/SoundEffects.h"
#include "game/core/WalletCounterScreen.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"
#include "game/economy/RewardFlyIn.h"

using engine::InstancePolicy;
using engine::Localization;
using engine::PlayerPrefs;
using engine::SingleInstance;

GameHandler* GameHandler::instance() { return SingleInstance<GameHandler>::Get(); }

void GameHandler::Awake() {
    SingleInstance<GameHandler>::Register(this, InstancePolicy::ReplaceOld);
    engine::DontDestroyOnLoad(&gameObject());
}

void GameHandler::Start() {
    if (auto* pens = PenManager::instance()) {
        // The list is copied once and the PenItem objects stay shared, so a pen added to the
        // manager's list later does not show up here.
        listPenView = pens->listPens;
        if (pens->dataOfUser) playerName.SetText(pens->dataOfUser->name);
    }
    SetLanguage();
}

// An action that queues itself again would keep this loop from ending, so work meant for the next
// frame must not be re-queued from inside an action.
void GameHandler::Update() {
    // Actions queued while draining run in the same step.
    while (ExecuteOnMainThread.Drain() > 0) {
    }
}

void GameHandler::OnDestroy() { SingleInstance<GameHandler>::Unregister(this); }

void GameHandler::OnApplicationPause(bool paused) {
    // Mobile systems may end a paused application without a quit call, so the save cannot wait for
    // OnApplicationQuit.
    if (paused) SaveProfile();
}

void GameHandler::OnApplicationQuit() { SaveProfile(); }

void GameHandler::SaveProfile() { DataUser::SaveLive(); }

void GameHandler::SetLanguage() {
    if (!PlayerPrefs::HasKey(SectionSettings::CurrentLanguageKey)) {
        SectionSettings::CurrentLanguage(Localization::CurrentLanguage());
        return;
    }
    const std::string stored = SectionSettings::CurrentLanguage();
    const auto languages = Localization::InterfaceLanguages();
    const bool known = std::find(languages.begin(), languages.end(), stored) != languages.end();
    // If either test fails, the current language stays and the stored choice is left as it is, to
    // be tried again at the next start.
    if (known && Localization::HasLanguage(stored)) Localization::SetCurrentLanguage(stored);
}

void GameHandler::SetNamePlayer() {
    auto* pens = PenManager::instance();
    if (!pens || !pens->dataOfUser) return;
    DataOfUser& profile = *pens->dataOfUser;
    profile.name = playerName.text();
    // Only an empty string counts as no name; a draw of 4821 then gives "Player4821", which is
    // written back so the field shows what is saved.
    if (profile.name.empty()) {
        profile.name = "Player" + std::to_string(engine::Random::Range(1000, 10000));
        playerName.SetText(profile.name);
    }
    if (auto* store = DataUser::instance()) store->SaveDataFormFile(pens->dataOfUser);
}

void GameHandler::UpHint(int hint) {
    engine::Ref<GameHandler> self(this);
    // Both steps look the handler up again, since it can be replaced between the request, the end
    // of the video and the queue's next run.
    auto grant = [self, hint] {
        if (GameHandler* handler = self.get()) handler->ExecuteOnMainThread.Enqueue([self, hint] {
            if (GameHandler* target = self.get()) target->DeliverHints(hint);
        });
    };
    if (hint != 1) {
        grant();
        return;
    }
    if (auto* video = ComponentSlot<RewardedVideo>::Get()) video->ShowReward(grant);
}

void GameHandler::DeliverHints(int hint) {
    if (auto* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx("SFX_COIN");
    WalletCounterScreen* screen = nullptr;
    if (currentState == GameState::ChapterMode) {
        screen = ComponentSlot<WalletCounterScreen, int(GameState::ChapterMode)>::Get();
    } else if (currentState == GameState::MainMenu) {
        screen = ComponentSlot<WalletCounterScreen, int(GameState::MainMenu)>::Get();
    }
    RewardFlyIn* flyIn = ComponentSlot<RewardFlyIn>::Get();
    if (!screen || !flyIn) {
        // No counter to fly to (Online play): the watched video still pays.
        if (auto* pens = PenManager::instance(); pens && pens->dataOfUser) pens->dataOfUser->AddHint(hint);
        // Leaving here keeps a grant to one way of paying: the direct credit above or the fly-in
        // below.
        return;
    }
    engine::GameObject* target = screen->HintFlyTargetObject();
    // CollectInCenter is given only the amount and the type, so the counter's text, the target and
    // the parent have to be set before it.
    flyIn->StoreSth(screen->HintFlyTargetText());
    flyIn->SetTargetTran(target ? &target->transform() : nullptr);
    flyIn->FlyObjParent(&flyIn->OwnTransform());
    // From the middle of the screen, where the handler stands in the world, in the fly-in's own
    // space (its icons fly on a canvas over the screen's).
    flyIn->CollectInCenter(hint, ObjectFlyType::Hint, nullptr);
}

void GameHandler::WriteState(nlohmann::json& out) const {
    out["playerName"] = playerName.text();
    out["listPenView"] = listPenView.size();
    out["linePrefab"] = linePrefab ? linePrefab->name() : std::string();
    out["effectPen"] = effectPen ? effectPen->name() : std::string();
    out["currentState"] = static_cast<int>(currentState);
    out["useOfflineModel"] = useOfflineModel;
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
}
