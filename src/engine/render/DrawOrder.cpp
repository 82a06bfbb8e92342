/*
 * Flattens the world's object tree into lists of components in the order they are to be drawn.
 * Root objects split in two: those with an enabled Canvas are found by Canvases and walked one at
 * a time by CanvasObjects, and the rest are walked by WorldObjects. The lists hold plain pointers
 * into the live tree, so they must not outlive the components they name.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

bool IsCanvasRoot(const GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->enabled();
}

// Visits active objects depth first, parent before children.
template <class F>
void VisitActive(GameObject& object, F& visit) {
    // Returning here drops the whole subtree, so an object's own flag is enough: an inactive
    // ancestor has already ended the walk.
    if (!object.activeSelf() || object.destroyPending()) return;
    visit(object);
    for (Transform* child : object.transform().children()) VisitActive(child->gameObject(), visit);
}

template <class F>
void ForEachRenderable(const GameObject& object, F&& f) {
    for (const auto& component : object.components()) {
        if (!component->IsAlive() || !component->enabled()) continue;
        if (auto* item = dynamic_cast<Renderable*>(component.get())) f(item);
    }
}

}  // namespace

std::vector<Renderable*> DrawOrder::WorldObjects(World& world) {
    std::vector<Renderable*> items;
    for (GameObject* root : world.RootObjects()) {
        // A root whose Canvas is disabled is not skipped, so its objects are gathered here as
        // world objects.
        if (IsCanvasRoot(*root)) continue;
        auto visit = [&](GameObject& object) { ForEachRenderable(object, [&](Renderable* r) { items.push_back(r); }); };
        VisitActive(*root, visit);
    }
    // Stable, because the hierarchy order gathered above must survive between equal sorting
    // orders.
    std::stable_sort(items.begin(), items.end(),
                     [](Renderable* a, Renderable* b) { return a->SortingOrder() < b->SortingOrder(); });
    return items;
}

std::vector<Renderable*> DrawOrder::SubtreeObjects(GameObject& root) {
    std::vector<Renderable*> items;
    auto visit = [&](auto& self, GameObject& object) -> void {
        // The root's own active flag is ignored, but a root about to be destroyed still gives an
        // empty list.
        if (object.destroyPending() || (&object != &root && !object.activeSelf())) return;
        ForEachRenderable(object, [&](Renderable* r) { items.push_back(r); });
        for (Transform* child : object.transform().children()) self(self, child->gameObject());
    };
    visit(visit, root);
    return items;
}

std::vector<Canvas*> DrawOrder::Canvases(World& world) {
    std::vector<Canvas*> canvases;
    for (GameObject* root : world.RootObjects()) {
        if (root->activeSelf() && !root->destroyPending() && IsCanvasRoot(*root)) {
            canvases.push_back(root->GetComponent<Canvas>());
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::vector<DrawOrder::CanvasItem> DrawOrder::CanvasObjects(Canvas& canvas) {
    std::vector<CanvasItem> items;
    // Each object's clip is its parent's, narrowed by the parent's mask.
    auto visit = [&](auto& self, GameObject& object, std::optional<Rect> clip) -> void {
        if (!object.activeSelf() || object.destroyPending()) return;
        ForEachRenderable(object, [&](Renderable* r) { items.push_back({r, clip}); });
        std::optional<Rect> childClip = clip;
        if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
            Rect r = Canvas::ScreenRect(object.transform());
            // Keeps the overlap. A clip spanning x 0 to 100 and a mask from 80 to 130 leave x 80,
            // width 20. A mask starting at 120 would give width -20, raised to 0: an empty clip,
            // which differs from no clip at all.
            if (childClip) {
                float x0 = std::max(r.x, childClip->x), y0 = std::max(r.y, childClip->y);
                float x1 = std::min(r.x + r.width, childClip->x + childClip->width);
                float y1 = std::min(r.y + r.height, childClip->y + childClip->height);
                r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
            }
            childClip = r;
        }
        for (Transform* child : object.transform().children()) self(self, child->gameObject(), childClip);
    };
    visit(visit, canvas.gameObject(), std::nullopt);
    return items;
}

}  // namespace engine
