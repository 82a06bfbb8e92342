/*
 * Keeps the pens and the player's profile in step. Load copies the stored flags onto the shared
 * pen objects and holds on to the live profile; the two unlock methods change a pen, bring the
 * profile up to date and save it. LoadPen and ShowPenEffect go through ApplyToDrawing, which hands
 * a pen's templates to the game handler and, when asked, to the bot drawings. A pen's id is its
 * index in both the pen list and the profile, so Load has to run before anything looks a pen up by
 * id.
 */
#include "game/economy/PenManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/core/SoundEffects.h"
#include "game/core/WalletCounterScreen.h"
#include "game/economy/BotDrawingPens.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenUnlockPanel.h"

using engine::InstancePolicy;
using engine::SingleInstance;

PenManager::PenManager(std::shared_ptr<PenResources> resources) : penResources(std::move(resources)) {}

PenManager* PenManager::instance() { return SingleInstance<PenManager>::Get(); }

void PenManager::Awake() {
    SingleInstance<PenManager>::Register(this, InstancePolicy::ReplaceOld);
    // The profile is fetched right here, so DataUser has to be available by now; otherwise the
    // manager has its pens but no profile, and LoadPen and both unlock methods return early.
    Load();
    engine::DontDestroyOnLoad(&gameObject());
}

void PenManager::OnDestroy() { SingleInstance<PenManager>::Unregister(this); }

void PenManager::Load() {
    listPens = penResources ? penResources->listPens : std::vector<std::shared_ptr<PenItem>>{};
    dataOfUser = DataUser::instance() ? DataUser::instance()->GetData() : nullptr;
    if (!dataOfUser) {
        engine::Log::Error("Pens loaded without a profile");
        return;
    }
    auto& stored = dataOfUser->listPenData;
    if (stored.size() != listPens.size()) {
        engine::Log::Warning("Profile holds {} pens, the pen list {}", stored.size(), listPens.size());
    }
    for (size_t i = 0; i < listPens.size(); ++i) {
        const auto position = static_cast<std::int32_t>(i);
        // Grows the profile by one entry exactly when i reaches its end, which keeps stored[i]
        // valid below. With 3 stored entries and 5 pens, i = 3 and i = 4 each append one; with 5
        // entries and 3 pens nothing is appended.
        if (i == stored.size()) stored.push_back(DataOfUser::NewPlayerPen(position));
        // Ids are positions: a stored id that says otherwise is taken as damaged.
        stored[i].id = position;
        listPens[i]->id = position;
        listPens[i]->receive = stored[i].penReceive;
        // The profile stores "locked" while the pen holds "unlocked", so the flag is inverted here
        // and inverted back in CopyPensToProfile.
        listPens[i]->unlock = !stored[i].penLock;
    }
}

// Returns a pointer the caller does not own, or null for an unknown id; listPens keeps the pen
// alive.
PenItem* PenManager::FindPen(std::int32_t id) const {
    for (const auto& pen : listPens) {
        if (pen->id == id) return pen.get();
    }
    return nullptr;
}

void PenManager::ApplyToDrawing(const PenItem& pen, bool toBotDrawings) const {
    if (toBotDrawings) {
        if (auto* bots = ComponentSlot<BotDrawingPens>::Get()) bots->ApplyPenToEveryDrawing(pen);
    }
    if (auto* handler = GameHandler::instance()) {
        // Both templates are replaced together, even when the pen has no tip effect, so the
        // previous pen's effect does not stay with the new stroke.
        handler->linePrefab = pen.skin;
        handler->effectPen = pen.effect;
    }
}

void PenManager::LoadPen() {
    // The fallback below takes the front of the list, which needs at least one pen.
    if (!dataOfUser || listPens.empty()) return;
    PenItem* pen = FindPen(dataOfUser->penUse);
    if (!pen) {
        engine::Log::Warning("Pen in use {} is not in the pen list; using pen 0", dataOfUser->penUse);
        pen = listPens.front().get();
        // Corrects the live profile only; the new value reaches storage with the next SaveProfile.
        dataOfUser->penUse = pen->id;
    }
    const auto* handler = GameHandler::instance();
    // Without a game handler the bot drawings follow as well; in game states other than the two
    // named they keep the pen they have.
    const bool botsFollow = !handler || handler->currentState == GameState::MainMenu ||
                            handler->currentState == GameState::ChapterMode;
    ApplyToDrawing(*pen, botsFollow);
}

void PenManager::ShowPenEffect(PenItem& i) {
    ApplyToDrawing(i, true);
    if (dataOfUser) dataOfUser->penUse = i.id;
}

void PenManager::UnlockRandomPen() {
    if (!dataOfUser) return;
    std::vector<PenItem*> candidates;
    for (const auto& pen : listPens) {
        if (pen->pentype == PenType::Coin && !pen->unlock) candidates.push_back(pen.get());
    }
    // The price is tested before the empty list, so a player with 499 coins sees the counter pulse
    // even when no coin pen is left. With 500 or more and no candidate, the method ends without
    // charging.
    if (dataOfUser->coin < kUnlockPrice) {
        PulseCoinCounter();
        return;
    }
    if (candidates.empty()) return;

    // The upper bound has to be exclusive for the index to stay inside the list: 3 candidates give
    // 0, 1 or 2.
    PenItem& pen = *candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    pen.Unlock();
    DataUser::CurrentPenUse(pen.id);
    // Stored with the unlock below, so that a game killed during the reveal keeps the choice.
    dataOfUser->penUse = pen.id;
    if (auto* panel = ComponentSlot<PenUnlockPanel>::Get()) {
        panel->SetIconPen(pen.unlockItem);
        panel->OnOpen(pen);
    }
    if (auto* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx("SFX_UNLOCKLOOT");
    // Coins go only after a pen has been picked. The flags are copied next and the save comes
    // last, so one write holds the payment, the unlock and the chosen pen together.
    dataOfUser->SpendCoin(kUnlockPrice);
    CopyPensToProfile();
    SaveProfile();
}

void PenManager::UnlockByVideo(PenItem& pen) {
    if (!dataOfUser) return;
    pen.Unlock();
    const auto id = static_cast<size_t>(pen.id);
    // A negative id turns into a huge size_t and fails this test, so only an entry that exists is
    // written. Unlike UnlockRandomPen, this touches a single entry instead of copying all flags.
    if (id < dataOfUser->listPenData.size()) dataOfUser->listPenData[id].penLock = false;
    dataOfUser->penUse = pen.id;
    DataUser::CurrentPenUse(pen.id);
    SaveProfile();
}

void PenManager::SaveProfile() const {
    if (auto* store = DataUser::instance(); store && dataOfUser) store->SaveDataFormFile(dataOfUser);
}

// Needs a loaded profile, which UnlockRandomPen checks before calling. Stops at the shorter list,
// so entries beyond the pen list stay as they are.
void PenManager::CopyPensToProfile() {
    auto& stored = dataOfUser->listPenData;
    for (size_t i = 0; i < listPens.size() && i < stored.size(); ++i) {
        stored[i].id = listPens[i]->id;
        stored[i].penReceive = listPens[i]->receive;
        stored[i].penLock = !listPens[i]->unlock;
    }
}

void PenManager::PulseCoinCounter() const {
    const auto* handler = GameHandler::instance();
    if (!handler) return;
    WalletCounterScreen* screen = nullptr;
    if (handler->currentState == GameState::ChapterMode) {
        // Each of the two screens has its own slot, keyed by game state; in other states the
        // pointer stays null and nothing pulses.
        screen = ComponentSlot<WalletCounterScreen, int(GameState::ChapterMode)>::Get();
    } else if (handler->currentState == GameState::MainMenu) {
        screen = ComponentSlot<WalletCounterScreen, int(GameState::MainMenu)>::Get();
    }
    if (screen) screen->ScaleCoinObj();
}

void PenManager::WriteState(nlohmann::json& out) const {
    auto pens = nlohmann::json::array();
    for (const auto& pen : listPens) {
        pens.push_back({{"id", pen->id},
                        {"name", pen->name},
                        {"pentype", static_cast<int>(pen->pentype)},
                        {"receive", pen->receive},
                        {"unlock", pen->unlock}});
    }
    out["penResources"] = penResources ? penResources->listPens.size() : 0;
    out["listPens"] = std::move(pens);
    out["dataOfUser"] = dataOfUser ? nlohmann::json(dataOfUser->GetJData()) : nlohmann::json();
}
