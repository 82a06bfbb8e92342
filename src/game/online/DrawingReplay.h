#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/math/Vec2.h"
#include "game/online/AutoDrawResources.h"

// Replays a stored drawing on a small canvas, point by point and stroke by stroke, with the
// pen's stroke template: what a boss and the demonstration drawer have in common. Every read
// of the stored lists is bounded: an empty stroke is passed over, a stroke counts only the
// points that have both coordinates, and a drawing without any such point is not drawn.
class DrawingReplay : public engine::Component {
public:
    bool endDraw = false;
    std::vector<AutoDrawResources> tempListAutoDraw;
    std::vector<engine::Ref<engine::LineRenderer>> listLine;
    // The stroke template (a pen's); a plain line when none.
    std::shared_ptr<const engine::Template> lineRenderer;
    engine::Ref<engine::GameObject> parent;
    int indexAuto = 0;
    double timeNodeLineCur = 0, tempTimeNodeLine = 0;
    float timeDrawLine = 0;
    float randomTimeNodeLine = 0;
    int indexLine = 0, indexNodeLine = 0;
    // No drawing is ready to draw.
    bool doneLine = true;
    // The template's width (world units) times this is the width on the canvas.
    float widthOnCanvas = 40;

    // The points of a stroke that have both an x and a y.
    static int PointCount(const ListStroke& stroke);
    // A drawing with at least one point.
    static bool IsUsable(const AutoDrawResources& drawing);

    // Points on the canvas now, over every stroke.
    int PointsDrawn() const;

    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

protected:
    // Makes one empty line per stroke of candidate `index`; false (and nothing made) when
    // there is no such candidate or it has no point.
    bool CreateLines(int index);
    void DestroyLines();
    // Places the next point of the drawing when its time has come; true when that finished a
    // stroke (the pause before the next one has begun and `indexLine` has moved on).
    bool DrawNextPoint();
    const AutoDrawResources* Current() const;

    // Seconds until the next point, and the pause after a stroke.
    virtual float NextPointInterval() = 0;
    virtual float PauseAfterStroke() = 0;
    // Where a stored point (0..255, y down) lies on the canvas.
    virtual engine::Vec2 PointOnCanvas(int x, int y) const = 0;
    // A point has just been added to the drawing, at `at` on the canvas.
    virtual void OnPointPlaced(engine::Vec2 at) { (void)at; }

private:
    engine::LineRenderer* MakeLine();
};
