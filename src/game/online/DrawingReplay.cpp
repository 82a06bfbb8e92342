/*
 * Replays a stored drawing one point at a time. CreateLines makes a line for each stroke of a
 * chosen drawing, and DrawNextPoint, called every frame by the derived class, adds a point
 * whenever its timers allow. Derived classes supply the timing and the mapping to the canvas, and
 * react when a stroke ends. indexLine and indexNodeLine hold the position, and doneLine stops the
 * drawing.
 */
#include "game/online/DrawingReplay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// The first list holds x and the second y; the shorter one counts, so 12 x values with 10 y values
// make 10 points and neither list is read past its end.
int DrawingReplay::PointCount(const ListStroke& stroke) {
    if (stroke.secondList.size() < 2) return 0;
    return static_cast<int>(std::min(stroke.secondList[0].thirdList.size(), stroke.secondList[1].thirdList.size()));
}

bool DrawingReplay::IsUsable(const AutoDrawResources& drawing) {
    return std::any_of(drawing.listStrokes.begin(), drawing.listStrokes.end(),
                       [](const ListStroke& stroke) { return PointCount(stroke) > 0; });
}

const AutoDrawResources* DrawingReplay::Current() const {
    if (indexAuto < 0 || indexAuto >= static_cast<int>(tempListAutoDraw.size())) return nullptr;
    return &tempListAutoDraw[static_cast<size_t>(indexAuto)];
}

engine::LineRenderer* DrawingReplay::MakeLine() {
    engine::Transform* under = parent ? &parent->transform() : &transform();
    engine::GameObject* object = nullptr;
    engine::LineRenderer* line = nullptr;
    if (lineRenderer) {
        object = engine::Instantiate(lineRenderer, under);
        // The search includes inactive children; a template without a line gets a plain one below.
        line = object->GetComponentInChildren<engine::LineRenderer>(true);
    } else {
        object = engine::GameObject::Create("Stroke", under);
    }
    if (!line) {
        line = object->AddComponent<engine::LineRenderer>();
        line->SetWidth(0.12f);
    }
    object->transform().SetLocalPosition({0, 0, 0});
    object->transform().SetLocalScale({1, 1, 1});
    line->useWorldSpace = false;
    // Applies to template and plain lines alike: a width of 0.12 at a widthOnCanvas of 10 becomes
    // 1.2.
    line->SetWidth(line->width() * widthOnCanvas);
    return line;
}

bool DrawingReplay::CreateLines(int index) {
    if (index < 0 || index >= static_cast<int>(tempListAutoDraw.size())) return false;
    const AutoDrawResources& drawing = tempListAutoDraw[static_cast<size_t>(index)];
    // Both checks come before DestroyLines, so a refused drawing leaves the old lines standing.
    if (!IsUsable(drawing)) return false;
    DestroyLines();
    // Strokes without points get a line too, which keeps listLine and listStrokes on the same
    // index.
    for (size_t i = 0; i < drawing.listStrokes.size(); ++i) listLine.emplace_back(MakeLine());
    return true;
}

void DrawingReplay::DestroyLines() {
    for (auto it = listLine.rbegin(); it != listLine.rend(); ++it) {
        if (*it) engine::Destroy(&(*it)->gameObject());
    }
    listLine.clear();
}

// Adds at most one point per call and returns true only when that call ends a stroke. For a stroke
// of 3 points, the calls handling points 0 and 1 return false and the one handling point 2 returns
// true.
bool DrawingReplay::DrawNextPoint() {
    const AutoDrawResources* drawing = Current();
    if (doneLine || !drawing) return false;
    // The pause between strokes counts down only while this is called, so a caller that skips
    // calls holds it still.
    timeDrawLine -= static_cast<float>(engine::Time::deltaTime());
    if (timeDrawLine > 0) return false;
    timeNodeLineCur = engine::Time::time();
    if (timeNodeLineCur - tempTimeNodeLine < randomTimeNodeLine) return false;
    randomTimeNodeLine = NextPointInterval();
    tempTimeNodeLine = timeNodeLineCur;
    if (indexLine < 0 || indexLine >= static_cast<int>(drawing->listStrokes.size())) return false;
    const ListStroke& stroke = drawing->listStrokes[static_cast<size_t>(indexLine)];
    const int points = PointCount(stroke);
    if (indexNodeLine < points && indexLine < static_cast<int>(listLine.size()) && listLine[static_cast<size_t>(indexLine)]) {
        const auto at = static_cast<size_t>(indexNodeLine);
        const engine::Vec2 point = PointOnCanvas(stroke.secondList[0].thirdList[at], stroke.secondList[1].thirdList[at]);
        listLine[static_cast<size_t>(indexLine)]->AddPoint(point);
        OnPointPlaced(point);
    }
    // Advances even when nothing was placed, so a stroke without points ends after a single step
    // instead of blocking the drawing.
    ++indexNodeLine;
    if (indexNodeLine < points) return false;
    timeDrawLine = PauseAfterStroke();
    // Moved on before returning, so the caller sees the number of strokes done and can compare it
    // with the stroke count.
    ++indexLine;
    indexNodeLine = 0;
    return true;
}

int DrawingReplay::PointsDrawn() const {
    int points = 0;
    for (const auto& line : listLine) points += line ? line->positionCount() : 0;
    return points;
}

// Drops only the references; destroying the stroke objects is the work of DestroyLines.
void DrawingReplay::OnDestroy() { listLine.clear(); }

void DrawingReplay::WriteState(nlohmann::json& out) const {
    out["endDraw"] = endDraw;
    out["tempListAutoDraw"] = tempListAutoDraw.size();
    out["listLine"] = listLine.size();
    out["indexAuto"] = indexAuto;
    out["indexLine"] = indexLine;
    out["indexNodeLine"] = indexNodeLine;
    out["doneLine"] = doneLine;
    out["pointsDrawn"] = PointsDrawn();
    const AutoDrawResources* drawing = Current();
    out["word"] = drawing ? drawing->word : std::string();
}
