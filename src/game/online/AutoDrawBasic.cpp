#include "game/online/AutoDrawBasic.h"

#include "engine/platform/Localization.h"
#include "engine/platform/Random.h"
#include "game/drawing/LanguageLevelManager.h"
#include "game/online/LoadData.h"

void AutoDrawBasic::GetDataAuto() {
    indexLine = 0;
    indexNodeLine = 0;
    doneLine = true;
    DestroyLines();
    LoadData* data = LoadData::instance();
    if (!data || data->dataAutoDrawBasic.empty()) return;
    tempListAutoDraw = {data->dataAutoDrawBasic[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(data->dataAutoDrawBasic.size())))]};
    indexAuto = 0;
    if (!CreateLines(indexAuto)) return;
    doneLine = false;
    if (!keywordText) return;
    const LanguageLevelManager* words = LanguageLevelManager::instance();
    const std::string term = words ? words->FindTerms(tempListAutoDraw.front().word) : std::string();
    keywordText->text = engine::Localization::GetTranslation("UI_ThisIsThe") + " " +
                        (term.empty() ? std::string() : engine::Localization::GetTranslation(term));
}

void AutoDrawBasic::DestroyDrawLine() {
    DestroyLines();
    endDraw = true;
}

void AutoDrawBasic::Update() {
    if (!endDraw) DrawLineAuto(indexAuto);
}

void AutoDrawBasic::DrawLineAuto(int index) {
    indexAuto = index;
    if (!DrawNextPoint()) return;
    const AutoDrawResources* drawing = Current();
    if (drawing && indexLine >= static_cast<int>(drawing->listStrokes.size())) GetDataAuto();
}

engine::Vec2 AutoDrawBasic::PointOnCanvas(int x, int y) const {
    return {width * static_cast<float>(x) / 255.f, width - width * static_cast<float>(y) / 255.f};
}
