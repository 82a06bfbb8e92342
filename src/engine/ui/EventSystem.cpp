/*
 * Turns the mouse state into pointer, drag and hover calls on UI components. A press raycasts the
 * canvases and fixes which objects get the click, the drag and the release; later moves and the
 * release go to those stored objects, not to whatever is under the pointer by then. The handlers
 * of a gesture share event_, while held_ and dragging_ tell how far the gesture has come. Hovering
 * is tracked apart from this, with a fresh raycast on each update.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace engine {

namespace {

// A component takes part by inheriting the handler interface. Disabled ones do not count, so the
// search in FindHandlerObject moves on to the parent.
template <class Handler>
bool Handles(const GameObject& object) {
    for (auto& c : object.components()) {
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    }
    return false;
}

// The object itself or the nearest parent with an enabled component handling the event.
template <class Handler>
GameObject* FindHandlerObject(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (Handles<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

template <class Handler, class Call>
void Send(const Ref<GameObject>& object, Call call) {
    GameObject* target = object.get();
    if (!target || !target->activeInHierarchy()) return;
    // Receivers are gathered before any is called, because a handler may add or remove components
    // and upset a loop over the live list.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components()) {
        if (dynamic_cast<Handler*>(c.get())) receivers.emplace_back(c.get());
    }
    for (auto& r : receivers) {
        Component* c = r.get();
        // Checked again for each receiver, since an earlier handler may have destroyed or disabled
        // this one.
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    }
}

// The test uses the upright box around the graphic, so a rotated graphic also takes presses in the
// corners of that box.
Graphic* RaycastTargetOn(const GameObject& object, Vec2 point) {
    for (auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !c->IsAlive() || !g->enabled() || !g->raycastTarget) continue;
        // A rectangle scaled flat (a curtain that is open) covers nothing.
        Rect onScreen = Canvas::ScreenRect(object.transform());
        // A part that a mask hides (a row scrolled out of its view) takes no press either.
        if (onScreen.width > 0 && onScreen.height > 0 && onScreen.Contains(point) && RectMask2D::IsVisibleAt(object, point)) {
            return g;
        }
    }
    return nullptr;
}

void CollectHits(GameObject& object, Canvas* canvas, Vec2 point, int& order, std::vector<RaycastResult>& hits) {
    // Leaving here skips the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.destroyPending()) return;
    // Whatever is drawn on a canvas is UI: objects left on the default layer join "UI".
    if (object.layer() == "Default") object.SetLayer("UI");
    // The number is taken before the children are visited, so a parent ranks below its children
    // and earlier siblings below later ones.
    int myOrder = order++;
    if (Graphic* g = RaycastTargetOn(object, point); g && CanvasGroup::AllowsRaycast(object)) {
        hits.push_back({Ref<GameObject>(&object), Ref<Graphic>(g), Ref<Canvas>(canvas), myOrder});
    }
    for (Transform* child : object.transform().children()) CollectHits(child->gameObject(), canvas, point, order, hits);
}

std::vector<Canvas*> RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : World::Current()->FindObjectsOfType<Canvas>()) {
        Transform* parent = c->transform().parent();
        // A nested canvas is reached by the walk from its root, so listing it here as well would
        // report its hits twice.
        bool nested = parent && parent->gameObject().GetComponentInParent<Canvas>();
        if (c->enabled() && !nested) roots.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

}  // namespace

EventSystem* EventSystem::current() {
    World* world = World::Current();
    return world ? world->FindObjectOfType<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 point) {
    std::vector<RaycastResult> hits;
    if (!World::Current()) return hits;
    int order = 0;
    for (Canvas* canvas : RootCanvasesInDrawOrder()) CollectHits(canvas->gameObject(), canvas, point, order, hits);
    // Hits were gathered from back to front; reversing puts the topmost first. With a panel
    // numbered 1 and its button 2, the button comes out in front, which RaycastTop relies on.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

bool EventSystem::IsPointerOverUI() {
    Vec2 at = Input::touchCount() == 1 ? Input::GetTouch(0).position : Input::mousePosition().xy();
    return IsPointerOverUI(at);
}

bool EventSystem::IsPointerOverUI(Vec2 point) { return RaycastTop(point) != nullptr; }

// The order matters: Press sets held_, which Move and Release need, so a press and a release seen
// in the same frame still make a full click. Hover comes last, and lastPosition_ is stored after
// everything has compared against it.
void EventSystem::Update() {
    Vec2 position = Input::mousePosition().xy();
    if (Input::GetMouseButtonDown(0)) Press(position);
    if (held_ && position != lastPosition_) Move(position);
    if (Input::GetMouseButtonUp(0) && held_) Release(position);
    Hover(position);
    lastPosition_ = position;
}

void EventSystem::Press(Vec2 position) {
    // A new press while one is still held means that its release was not handled, so the old
    // targets get their up and end-drag calls first.
    if (held_) CancelGesture();
    GameObject* top = RaycastTop(position);
    event_ = PointerEventData{};
    event_.position = event_.pressPosition = position;
    held_ = true;
    dragging_ = false;
    // Each role is looked up separately and may land on a different object: for a button inside a
    // scroll view, down and click can go to the button and drag to the view.
    GameObject* downTarget = FindHandlerObject<IPointerDownHandler>(top);
    clickTarget_ = Ref<GameObject>(FindHandlerObject<IPointerClickHandler>(top));
    dragTarget_ = Ref<GameObject>(FindHandlerObject<IDragHandler>(top));
    // Without a down handler the click target stands in, so it still gets the pointer up if it
    // handles that.
    pressTarget_ = downTarget ? Ref<GameObject>(downTarget) : clickTarget_;
    event_.pressed = pressTarget_;
    Send<IPointerDownHandler>(Ref<GameObject>(downTarget), [this](IPointerDownHandler& h) { h.OnPointerDown(event_); });
}

void EventSystem::Move(Vec2 position) {
    event_.delta = position - event_.position;
    event_.position = position;
    // Measured from where the press began, not from the last frame. With a threshold of 10, three
    // moves of 4 in one direction start the drag on the third, at 12.
    if (!dragging_ && dragTarget_ && Vec2::Distance(position, event_.pressPosition) >= dragThreshold) {
        dragging_ = event_.dragging = true;
        Send<IBeginDragHandler>(dragTarget_, [this](IBeginDragHandler& h) { h.OnBeginDrag(event_); });
        if (pressTarget_ && pressTarget_.get() != dragTarget_.get()) {
            // The drag belongs to another object (a scroll view under a button): no click.
            Send<IPointerUpHandler>(pressTarget_, [this](IPointerUpHandler& h) { h.OnPointerUp(event_); });
            pressTarget_.reset();
            clickTarget_.reset();
            event_.pressed.reset();
        }
    }
    // Also runs in the frame in which the drag begins, so that frame's delta is not lost.
    if (dragging_) Send<IDragHandler>(dragTarget_, [this](IDragHandler& h) { h.OnDrag(event_); });
}

void EventSystem::Release(Vec2 position) {
    event_.delta = position - event_.position;
    event_.position = position;
    // Cleared before the handlers run, so one that disables this component does not make OnDisable
    // cancel the same gesture again.
    held_ = false;
    Send<IPointerUpHandler>(pressTarget_, [this](IPointerUpHandler& h) { h.OnPointerUp(event_); });
    // Compares handler objects rather than the graphics hit: pressing a button's label and
    // releasing on its background both lead to the button and count as a click.
    if (clickTarget_ && FindHandlerObject<IPointerClickHandler>(RaycastTop(position)) == clickTarget_.get()) {
        Send<IPointerClickHandler>(clickTarget_, [this](IPointerClickHandler& h) { h.OnPointerClick(event_); });
    }
    if (dragging_) Send<IEndDragHandler>(dragTarget_, [this](IEndDragHandler& h) { h.OnEndDrag(event_); });
    dragging_ = event_.dragging = false;
    pressTarget_.reset();
    clickTarget_.reset();
    dragTarget_.reset();
}

// Ends the gesture as a release would, but without a click.
void EventSystem::CancelGesture() {
    Send<IPointerUpHandler>(pressTarget_, [this](IPointerUpHandler& h) { h.OnPointerUp(event_); });
    if (dragging_) Send<IEndDragHandler>(dragTarget_, [this](IEndDragHandler& h) { h.OnEndDrag(event_); });
    held_ = dragging_ = event_.dragging = false;
    pressTarget_.reset();
    clickTarget_.reset();
    dragTarget_.reset();
}

void EventSystem::Hover(Vec2 position) {
    GameObject* entered = FindHandlerObject<IPointerEnterHandler>(RaycastTop(position));
    // Moving between children of one handler finds the same object, so no exit or enter is sent.
    if (entered == hovered_.get()) return;
    // A copy, because event_.position must keep the gesture's last point for the next delta.
    PointerEventData hover = event_;
    hover.position = position;
    Send<IPointerExitHandler>(hovered_, [&hover](IPointerExitHandler& h) { h.OnPointerExit(hover); });
    hovered_ = Ref<GameObject>(entered);
    Send<IPointerEnterHandler>(hovered_, [&hover](IPointerEnterHandler& h) { h.OnPointerEnter(hover); });
}

void EventSystem::OnDisable() {
    if (held_) CancelGesture();
    // Forgets the hovered object without sending it an exit.
    hovered_.reset();
}

void EventSystem::WriteState(nlohmann::json& out) const {
    out["pressed"] = pressTarget_ ? pressTarget_->Path() : "";
    out["hovered"] = hovered_ ? hovered_->Path() : "";
    out["dragging"] = dragging_;
}

}  // namespace engine
