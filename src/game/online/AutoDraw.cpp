/*
 * Runs a boss through the word list as a cycle: GetDataAuto starts a routine that waits, gathers
 * the drawings of the word at indexLevel and builds empty lines, then Update fills them point by
 * point until the drawing is given up or completed. doneLine separates the two halves: it is true
 * while a choice is pending, which keeps DrawNextPoint idle, and CreateLineAuto clears it once
 * lines exist. A completed drawing moves indexLevel on, while a given-up one keeps the word and
 * chooses again. After the last word doneLine stays true.
 */
#include "game/online/AutoDraw.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/online/DataAutodrawResources.h"
#include "game/online/GameController.h"
#include "game/online/LevelManager.h"
#include "game/online/LoadData.h"

using Registry = engine::SingleInstance<AutoDraw>;

AutoDraw* AutoDraw::instance() { return Registry::Get(); }

void AutoDraw::Awake() { Registry::Register(this, engine::InstancePolicy::FirstWins); }

void AutoDraw::OnDestroy() {
    DrawingReplay::OnDestroy();
    Registry::Unregister(this);
}

// The upper bound of the integer Range is exclusive, so the roll is 1 to 100: 1-40 gives type1,
// 41-70 type2 and 71-100 type3, a 40/30/30 split.
TypeBot AutoDraw::RandomTypeOfBot() {
    const int roll = engine::Random::Range(1, 101);
    if (roll <= 40) return TypeBot::type1;
    if (roll <= 70) return TypeBot::type2;
    return TypeBot::type3;
}

// With the exclusive upper bound, type1 gets 2 to 4 failures and type2 gets 4 or 5. Type3 gets 0,
// so the test in DrawLineAuto fails for it and it completes what it starts.
int AutoDraw::RandomLimitDrawFailed(TypeBot type) {
    switch (type) {
        case TypeBot::type1: return engine::Random::Range(2, 5);
        case TypeBot::type2: return engine::Random::Range(4, 6);
        case TypeBot::type3: return 0;
    }
    return 0;
}

// Flips y, since stored points grow downwards: (0, 0) becomes (0, 160) and (255, 255) becomes
// (160, 0). The division is on integers, so x = 100 gives 62, not 62.7.
engine::Vec2 AutoDraw::BossPoint(int x, int y) {
    return {static_cast<float>(x * kCanvasSide / 255), static_cast<float>(kCanvasSide - y * kCanvasSide / 255)};
}

bool AutoDraw::Paused() {
    const GameController* game = GameController::instance();
    return game && game->isShowPopup;
}

float AutoDraw::NextPointInterval() { return engine::Random::Range(0.1f, 0.2f); }

float AutoDraw::PauseAfterStroke() { return engine::Random::Range(0.5f, 1.f); }

void AutoDraw::Start() {
    indexLevel = LevelManager::id;
    typeOfBot = RandomTypeOfBot();
    GetDataAuto();
}

void AutoDraw::GetDataAuto() {
    // A choice still waiting is stopped first, so two routines cannot both build lines.
    StopRoutine(choosing_);
    choosing_ = StartRoutine(ChooseDrawing());
}

engine::Routine AutoDraw::ChooseDrawing() {
    doneLine = true;
    // The wait, too, stands still while the hint panel is open.
    for (float wait = engine::Random::Range(1.f, 1.5f); wait > 0;) {
        co_await engine::NextFrame{};
        if (!Paused()) wait -= engine::Time::deltaTime();
    }
    // The previous drawing stays visible during the wait and is erased only here.
    DestroyLines();
    TakeCandidates();
    if (!tempListAutoDraw.empty()) {
        indexAuto = engine::Random::Range(0, static_cast<int>(tempListAutoDraw.size()));
        CreateLineAuto(indexAuto);
    }
    randomLimitDrawFailed = RandomLimitDrawFailed(typeOfBot);
}

// The 30 stored drawings of the boss's current word, as far as they exist.
void AutoDraw::TakeCandidates() {
    tempListAutoDraw.clear();
    LoadData* data = LoadData::instance();
    LevelManager* words = LevelManager::instance();
    if (!data || !data->dataAutoDraw || !words) return;
    if (indexLevel < 0 || indexLevel >= static_cast<int>(words->levelOfTimesPlay.size())) return;
    const int levelId = words->levelOfTimesPlay[static_cast<size_t>(indexLevel)].id;
    const auto& all = *data->dataAutoDraw;
    // Drawings are found by position alone: level id 2 takes entries 60 to 89. If the list holds
    // only 70 entries, 10 are taken and the shortfall is logged.
    const long first = static_cast<long>(levelId) * DataAutodrawResources::kDrawingsPerLevel;
    for (long i = first; i >= 0 && i < first + DataAutodrawResources::kDrawingsPerLevel; ++i) {
        if (i >= static_cast<long>(all.size())) break;
        tempListAutoDraw.push_back(all[static_cast<size_t>(i)]);
    }
    if (tempListAutoDraw.size() < static_cast<size_t>(DataAutodrawResources::kDrawingsPerLevel)) {
        engine::Log::Warning("bot drawings of level {}: {} of {}", levelId, tempListAutoDraw.size(),
                             DataAutodrawResources::kDrawingsPerLevel);
    }
}

void AutoDraw::CreateLineAuto(int index) {
    if (!doneLine) return;
    // A bot without a usable drawing stays idle.
    if (!CreateLines(index)) return;
    const int strokes = static_cast<int>(listLine.size());
    // A drawing is given up only at the end of a stroke, after this many strokes: 6 strokes allow
    // 1 to 3, and 4 strokes give 1.
    if (strokes > 3) limitIndexLine = engine::Random::Range(1, strokes - 2);
    else if (strokes == 3) limitIndexLine = 1;
    indexLine = 0;
    indexNodeLine = 0;
    doneLine = false;
}

void AutoDraw::Update() {
    if (endDraw) {
        // Repeated each frame, so lines built by a choice that was still waiting when endDraw was
        // set are removed as well.
        DestroyLines();
        return;
    }
    if (!Paused()) DrawLineAuto(indexAuto);
}

void AutoDraw::DrawLineAuto(int index) {
    indexAuto = index;
    // True only on the call that ends a stroke; indexLine then already counts that stroke, so a
    // limitIndexLine of 1 matches right after the first one.
    if (!DrawNextPoint()) return;
    const AutoDrawResources* drawing = Current();
    const int strokes = drawing ? static_cast<int>(drawing->listStrokes.size()) : 0;
    if (indexLine == limitIndexLine && limitDrawFailed < randomLimitDrawFailed) {
        indexLine = 0;
        ++limitDrawFailed;
        GetDataAuto();
        return;
    }
    if (indexLine < strokes) return;
    indexLine = 0;
    // The index moves before GetDataAuto runs, because TakeCandidates reads it to find the next
    // word.
    ++indexLevel;
    if (thisBoss) thisBoss->UpdateScore();
    LevelManager* words = LevelManager::instance();
    if (!words || indexLevel >= static_cast<int>(words->levelOfTimesPlay.size())) {
        // The game's last word is done: the boss stops with an empty canvas.
        doneLine = true;
        finished_ = true;
        DestroyLines();
        return;
    }
    GetDataAuto();
}

void AutoDraw::WriteState(nlohmann::json& out) const {
    DrawingReplay::WriteState(out);
    out["thisBoss"] = thisBoss ? thisBoss->nameUser : std::string();
    out["indexLevel"] = indexLevel;
    out["limitIndexLine"] = limitIndexLine;
    out["limitDrawFailed"] = limitDrawFailed;
    out["randomLimitDrawFailed"] = randomLimitDrawFailed;
    out["typeOfBot"] = static_cast<int>(typeOfBot);
    out["finished"] = finished_;
}
