/*
 * Takes the player from the menu into one of two mode scenes and keeps the menu consistent on the
 * way. Awake registers the menu and links the name field; Start then either enters Chapter mode at
 * once or sets up the lock, the prompts and a requested Online start. The isClick flag is the
 * shared gate: a mode entry sets it, and the buttons and Escape respect it while a transition
 * runs. Outside the first launch, a scene is loaded with activation held back, and
 * ActivateWhenReady releases it. Fade callbacks can outlast the menu, so they hold a Ref and test
 * it again.
 */
#include "game/core/MainMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/ui/InputField.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/core/GameState.h"
#include "game/core/LoopBackGroundMain.h"
#include "game/core/MenuNavigation.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/chapter/LevelAnimationPopup.h"
#include "game/chapter/WorldMapPopup.h"
#include "game/economy/DataUser.h"
#include "game/services/Bridge.h"
#include "game/economy/PenManager.h"
#include "game/online/GetCountryCode.h"
#include "game/online/AutoDrawBasic.h"
#include "game/online/LoadData.h"
#include "game/economy/PanelBuyHint.h"
#include "game/economy/PanelMoreController.h"
#include "game/economy/PenUIManager.h"
#include "game/economy/PenUnlockPanel.h"
#include "game/online/PanelUnlockOnline.h"
#include "game/settings/PanelRate.h"
#include "game/settings/PanelSetting.h"
#include "game/sound/SoundController.h"
#include "game/services/PanelLeaderboard.h"
#include "game/ui/BackKey.h"
#include "game/ui/CoinPulse.h"

using engine::PlayerPrefs;

namespace {

using CounterSlot = ComponentSlot<WalletCounterScreen, int(GameState::MainMenu)>;

// The request, stored by nothing in the game, to start an Online game as the menu opens.
constexpr const char* kStartOnlineRequest = "Unlocked";

// GameHandler::DeliverHints reads this state to find the counter that hints fly to, so it has to
// change together with the mode.
void SetState(GameState state) {
    if (GameHandler* handler = GameHandler::instance()) handler->currentState = state;
}

SoundController* Sound() { return SoundController::instance(); }

void SaveProfile() {
    if (DataUser* store = DataUser::instance()) store->SaveDataFormFile(store->dataOfUser);
}

// Idle and click animations share track 0, so starting a click animation takes the place of the
// idle loop.
void PlayButtonAnimation(engine::SkeletonGraphic* button, const std::string& animation, bool loop) {
    if (button && button->Initialize(false) && button->animationState()) {
        button->animationState()->SetAnimation(0, animation, loop);
    }
}

}  // namespace

MainMenuController* MainMenuController::instance() { return engine::SingleInstance<MainMenuController>::Get(); }

// A LastWinLevel of 8 still answers false; 9 is the first value that opens the mode.
bool MainMenuController::IsOnlineOpen() { return SectionSettings::LastWinLevel() > kOnlineLockedUpTo; }

void MainMenuController::Awake() {
    // A second menu stops here with registered_ false, which also keeps it out of Start, the
    // Escape handling and the unregistering in OnDestroy.
    if (!engine::SingleInstance<MainMenuController>::Register(this, engine::InstancePolicy::FirstWins)) return;
    registered_ = true;
    // This is the slot GameHandler::DeliverHints asks for while the state is MainMenu; the key has
    // to be the same on both sides.
    CounterSlot::Register(this, *this);
    if (PenManager* pens = PenManager::instance()) pens->LoadPen();
    BindPlayerName();
}

// The menu's handler is made with the menu, so it is the registered one by now.
void MainMenuController::BindPlayerName() {
    GameHandler* handler = GameHandler::instance();
    if (!handler || !playerNameField) return;
    // The handler is kept across scene loads and can outlive this field. Through the Ref, the link
    // then reads an empty string and drops writes instead of touching a destroyed object.
    engine::Ref<engine::InputField> field = playerNameField;
    handler->playerName.Bind([field] { return field ? field->text() : std::string(); },
                             [field](const std::string& value) { if (field) field->SetText(value); });
    // The handler is looked up at each edit, not captured, because a newer one may have replaced
    // it since the binding.
    playerNameField->onEndEdit.AddListener([](const std::string&) {
        if (GameHandler* h = GameHandler::instance()) h->SetNamePlayer();
    });
}

void MainMenuController::OnDestroy() {
    // Without this test, a duplicate menu being destroyed would go on to unregister slots it never
    // took.
    if (!registered_) return;
    CounterSlot::Unregister(this);
    engine::SingleInstance<MainMenuController>::Unregister(this);
}

void MainMenuController::Start() {
    if (!registered_) return;
    // Read before EnterChapterOnFirstLaunch stores 1, because the old answer is needed again below
    // to keep the Online start and the announcement out of a first launch.
    const bool firstLaunch = PlayerPrefs::GetInt(FirstOpent) != 1;
    PanelSetting::ReconcileSwitches();
    if (firstLaunch) {
        EnterChapterOnFirstLaunch();
    } else if (fadeScreen1) {
        fadeScreen1->StartFadeScene(nullptr);
    }
    ShowOnlineLock();
    timeNextScene = 5;
    AskForRating();
    if (firstLaunch) return;
    // The start request is used up only by an entry that really starts.
    if (PlayerPrefs::GetString(SectionSettings::isUnlockedOnline) == kStartOnlineRequest && Play()) {
        // Overwriting the request keeps the next opening of the menu from starting another Online
        // game. When Play refuses, the request stays stored and the announcement gets its turn.
        PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, PanelUnlockOnline::kSeen);
    } else if (PanelUnlockOnline::IsDue() && panelUnlockOnline) {
        engine::Ref<PanelUnlockOnline> panel = panelUnlockOnline;
        TaskUtil::Delay(*this, [panel] { if (panel) panel->OnOpen(); }, kAnnouncementDelay);
    }
}

void MainMenuController::EnterChapterOnFirstLaunch() {
    asyncLoadClassic = engine::SceneManager::LoadSceneAsync(SectionSettings::GamePlayLevelMode);
    SetState(GameState::ChapterMode);
    PlayerPrefs::SetInt(FirstOpent, 1);
    if (SoundController* sound = Sound()) sound->PlayIngameMusic();
    // Shuts the menu's buttons until the chapter scene takes over; this path has no cover and lets
    // the scene activate as soon as it is loaded.
    isClick = true;
    if (asyncLoadClassic) asyncLoadClassic->allowSceneActivation = true;
}

// Runs once from Start, so a level won later shows up when the menu is next opened. One of the two
// labels is on at a time: the lock text or the challenger text.
void MainMenuController::ShowOnlineLock() {
    const bool open = IsOnlineOpen();
    PlayButtonAnimation(buttonStartOnline.get(), open ? "idle_online" : "idle_lock", true);
    if (textLockOnline) textLockOnline->SetActive(!open);
    if (textChallenger) textChallenger->SetActive(open);
    // The player's country is looked up once the mode that shows it is open.
    if (GetCountryCode* lookup = GetCountryCode::instance(); lookup && open) lookup->GetCountryData();
}

void MainMenuController::AskForRating() {
    PenManager* pens = PenManager::instance();
    // Only a count of exactly 10 asks: 9 does nothing, while 10 goes back to 0 and opens the
    // prompt half a second later. The reset comes first, so the same count cannot ask twice.
    if (!pens || !pens->dataOfUser || pens->dataOfUser->playCountRate != kRatePlayCount) return;
    pens->dataOfUser->playCountRate = 0;
    engine::Ref<PanelRate> prompt = panelRate;
    TaskUtil::Delay(*this, [prompt] { if (prompt) prompt->OnOpen(); }, kRateDelay);
}

void MainMenuController::HoldStillUnderPanels() {
    const bool still = AnyPanelShown();
    if (background) background->held = still;
    for (const auto& look : {buttonStartClassic, buttonStartOnline}) {
        if (look) look->freeze = still;
    }
    // The switch is touched only when it is wrong: with a panel up, still is true, and an enabled
    // drawing matches it and is turned off. On later frames the two differ and nothing is called.
    if (autoDrawBasic && autoDrawBasic->enabled() == still) autoDrawBasic->SetEnabled(!still);
}

void MainMenuController::Update() {
    HoldStillUnderPanels();
    // TakenThisFrame keeps one key press from both closing a panel and quitting the game.
    if (!registered_ || !engine::Input::GetKeyDown(engine::KeyCode::Escape) || BackKey::TakenThisFrame()) return;
    // Escape leaves a panel, the name field or the loading screen first; on the bare menu it is
    // the back key.
    if (panelLoading && panelLoading->activeSelf() && !isClick) {
        // Reached only after the minimum wait in ShowLoadingScreen has cleared isClick; an earlier
        // press falls to the next test and is ignored.
        CancelLoading();
        return;
    }
    if (isClick || AnyPanelShown() || engine::InputField::Focused()) return;
    if (auto* world = engine::World::Current()) world->Quit();
}

// Decides both whether the menu holds still and whether Escape may quit. A new panel has to be
// added here, or Escape over it could end the game while the menu goes on moving beneath. The
// world map is reached through the introduction popup, so the popup is tested for null first.
bool MainMenuController::AnyPanelShown() const {
    auto shown = [](const auto& panel) { return panel && panel->gameObject().activeSelf(); };
    const bool introduction = panelLevelAnimationPopup &&
                              (shown(panelLevelAnimationPopup) || shown(panelLevelAnimationPopup->worldMapPopup));
    return shown(panelSetting) || shown(panelRate) || shown(panelThanksForRate) || shown(panelUnlockOnline) ||
           shown(panelLeaderboard) ||
           shown(panelBuyHint) || shown(panelMoreHint) || (panelChangePen && panelChangePen->activeSelf()) ||
           introduction;
}

// ---- Online mode ----

bool MainMenuController::Play() {
    // The refusal comes before any change, so a false answer leaves the mode, the music and the
    // gate as they were.
    if (isClick || !IsOnlineOpen()) return false;
    SetState(GameState::OnlineMode);
    isClick = true;
    if (LoadData* data = LoadData::instance()) data->LoadDataAutoDraw();
    if (autoDrawBasic) autoDrawBasic->DestroyDrawLine();
    if (SoundController* sound = Sound()) sound->PlayLoadingMusic();
    if (!fadeScreen2) {
        ShowLoadingScreen();
        return true;
    }
    engine::Ref<MainMenuController> self(this);
    fadeScreen2->StartFadeScene([self] {
        if (MainMenuController* menu = self.get()) {
            // The curtain starts to open and the loading screen is put up in the same callback,
            // while the menu's controls are still covered.
            if (menu->fadeScreen2) menu->fadeScreen2->EndFadeScene(nullptr);
            menu->ShowLoadingScreen();
        }
    });
    // True means the entry was accepted; the loading screen itself appears later, from the fade's
    // callback.
    return true;
}

void MainMenuController::ShowLoadingScreen() {
    SaveProfile();
    PlayButtonAnimation(buttonStartOnline.get(), "click_online", false);
    if (panelLoading) panelLoading->SetActive(true);
    HideControls();
    // The least time the loading screen stays up, drawn between 3 and 4 seconds. A scene that
    // loads faster waits for it, because its activation is held back.
    timeNextScene = engine::Random::Range(kLoadingMinSeconds, kLoadingMaxSeconds);
    if (engine::SceneManager::Exists(SectionSettings::GamePlay)) {
        asyncLoadOnline = engine::SceneManager::LoadSceneAsync(SectionSettings::GamePlay);
        if (asyncLoadOnline) asyncLoadOnline->allowSceneActivation = false;
    } else {
        engine::Log::Info("The Online mode scene is not part of this build; the loading screen stays up");
    }
    // An earlier wait left running would reach its end as well and start a second activation.
    StopRoutine(loading_);
    loading_ = TaskUtil::Delay(*this, [this] {
        if (SoundController* sound = Sound()) sound->PlayOnlineMusic();
        isClick = false;
        // The handle now stands for the activation routine, so CancelLoading can stop either phase
        // through the same field.
        loading_ = StartRoutine(ActivateWhenReady(asyncLoadOnline, fadeScreen3, false));
    }, timeNextScene);
}

void MainMenuController::CancelLoading() {
    // Stopped before the way back, so that a load becoming ready cannot start the cover and switch
    // to the Online scene.
    StopRoutine(loading_);
    MenuNavigation::ReturnToMainMenu();
}

// ---- Chapter mode ----

bool MainMenuController::OpensChapterIntroduction() {
    // Level index 0 of chapter 2 answers true; index 3 of chapter 2 and index 0 of chapter 0
    // answer false.
    return SectionSettings::CurrentIndexLevelInChapter() == 0 && SectionSettings::CurrentChapter() > 0;
}

void MainMenuController::PlaySceneChapter() {
    if (isClick) return;
    SetState(GameState::ChapterMode);
    isClick = true;
    // The introduction needs the popup and both curtains. If one is missing, the chapter loads
    // directly, so the button still leads somewhere.
    if (!OpensChapterIntroduction() || !panelLevelAnimationPopup || !fadeScreen3 || !fadeScreen2) {
        SaveProfile();
        LoadSceneClassicNoAnim();
        return;
    }
    // A new chapter after the first opens with its introduction and the world map, whose
    // button loads the chapter (LoadSceneClassic).
    panelLevelAnimationPopup->PrepareToOpen();
    engine::Ref<MainMenuController> self(this);
    fadeScreen3->StartFadeScene([self] {
        MainMenuController* menu = self.get();
        if (!menu) return;
        PlayButtonAnimation(menu->buttonStartClassic.get(), "click_classic", false);
        menu->HideControls();
        // The introduction's buttons sit low, where the banner would be.
        if (Bridge* bridge = Bridge::instance()) bridge->HideBanner();
        menu->isClick = false;
        // The second curtain starts only from the first one's callback, once the controls are
        // hidden; its own callback then opens it on the introduction.
        menu->fadeScreen2->StartFadeScene([self] {
            MainMenuController* m = self.get();
            if (!m || !m->panelLevelAnimationPopup) return;
            m->fadeScreen2->EndFadeScene(nullptr);
            m->panelLevelAnimationPopup->ShowPanelLevelAnimationPopup();
        });
    });
}

// Nothing in this class switches the controls back on, so this belongs only on a way out of the
// menu.
void MainMenuController::HideControls() {
    for (Obj& control : buttonControls) {
        if (control) control->SetActive(false);
    }
    if (panelAutoDraw) panelAutoDraw->SetActive(false);
}

// The curtain comes before the load here. The screen is already covered when the scene gets ready,
// so an empty cover is passed on and the scene activates at once.
void MainMenuController::LoadSceneClassicNoAnim() {
    engine::Ref<MainMenuController> self(this);
    auto load = [self] {
        if (MainMenuController* menu = self.get()) menu->LoadChapterScene({}, false);
    };
    if (fadeScreen3) fadeScreen3->StartFadeScene(load);
    else load();
}

// The other order: the load starts while the world map is still visible, and fadeScreen6 covers
// the switch only when the scene is ready, then opens again.
void MainMenuController::LoadSceneClassic() { LoadChapterScene(fadeScreen6, true); }

void MainMenuController::LoadChapterScene(engine::Ref<FadeScene> cover, bool coverAfter) {
    asyncLoadClassic = engine::SceneManager::LoadSceneAsync(SectionSettings::GamePlayLevelMode);
    // Set right after the load starts, so the scene cannot replace the menu before
    // ActivateWhenReady lets it.
    if (asyncLoadClassic) asyncLoadClassic->allowSceneActivation = false;
    if (SoundController* sound = Sound()) sound->PlayIngameMusic();
    loading_ = StartRoutine(ActivateWhenReady(asyncLoadClassic, cover, coverAfter));
}

// The parameters are taken by value because the routine is suspended between frames; references to
// the caller's objects could be gone when it resumes.
engine::Routine MainMenuController::ActivateWhenReady(std::shared_ptr<engine::AsyncOperation> load,
                                                      engine::Ref<FadeScene> cover, bool coverAfter) {
    // A load that never gets ready keeps the current screen up.
    while (!load || load->progress() < kSceneReadyProgress) co_await engine::NextFrame{};
    if (!cover) {
        load->allowSceneActivation = true;
        co_return;
    }
    // The routine ends after starting the cover. The callback's own copy of load keeps the
    // operation alive until then, and cover is tested again because the scene switch may have
    // destroyed it.
    cover->StartFadeScene([load, cover, coverAfter] {
        load->allowSceneActivation = true;
        if (coverAfter && cover) cover->EndFadeScene(nullptr);
    });
}

// ---- Panels ----

void MainMenuController::GetHightScore() {
    if (isClick) return;
    if (Bridge* bridge = Bridge::instance()) bridge->GetServerHightScore();
}

void MainMenuController::Setting() {
    if (!isClick && panelSetting) panelSetting->OnOpen();
}

void MainMenuController::CloseSetting() { DisableAllPanel(); }

// Closes the settings panel alone, whatever the name says; the other panels stay as they are.
void MainMenuController::DisableAllPanel() {
    if (panelSetting && panelSetting->IsShown()) panelSetting->OnClose();
}

void MainMenuController::OnHintButtonClick() {
    if (isClick) return;
    if (panelBuyHint && !panelBuyHint->IsShown()) panelBuyHint->OnOpen();
    // Runs for every accepted press, also when the shop was already open, so the pen unlock panel
    // does not stay up with it.
    if (auto* reveal = ComponentSlot<PenUnlockPanel>::Get()) reveal->OnClosePanel();
}

// Closing is not tied to isClick, unlike opening, so a panel can still be put away while a
// transition runs.
void MainMenuController::CloseBuyHint() {
    if (panelBuyHint) panelBuyHint->OnClose();
}

void MainMenuController::OnHintCounterClick() {
    if (!isClick && panelMoreHint && !panelMoreHint->IsShown()) panelMoreHint->LoadPanelMoreHint();
}

void MainMenuController::ChangePen() {
    if (isClick || !panelChangePen) return;
    panelChangePen->SetActive(true);
    if (PenUIManager* pens = PenUIManager::instance()) pens->Load();
    if (SoundController* sound = Sound()) sound->StopAllSEF();
}

void MainMenuController::CloseChangePen() {
    if (panelChangePen) panelChangePen->SetActive(false);
}

void MainMenuController::ScaleCoinObj() {
    CoinPulse::Play(coinObj.get(), coinImage.get(), coinColorFade, coinOriginColor);
}

void MainMenuController::WriteState(nlohmann::json& out) const {
    out["isClick"] = isClick;
    out["timeNextScene"] = timeNextScene;
    out["onlineOpen"] = IsOnlineOpen();
    // The loads are written as present or not, without progress; a finished one still counts, as
    // the pointers are not cleared here.
    out["asyncLoadClassic"] = asyncLoadClassic != nullptr;
    out["asyncLoadOnline"] = asyncLoadOnline != nullptr;
    out["items"] = items.size();
}
