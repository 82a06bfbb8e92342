#pragma once
#include <optional>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Renderable;
class World;

// Which objects are drawn, in which order. Inactive objects and disabled components are left out.
class DrawOrder {
public:
    // Objects outside canvases, by sorting order, ties in hierarchy order.
    static std::vector<Renderable*> WorldObjects(World& world);
    // Root canvases by sorting order (ties in hierarchy order).
    static std::vector<Canvas*> Canvases(World& world);
    // A canvas object to draw and the screen rectangle its masks leave visible.
    struct CanvasItem {
        Renderable* item = nullptr;
        std::optional<Rect> clip;  // screen pixels, y up
    };
    // A canvas's objects: parent before children, siblings in order.
    static std::vector<CanvasItem> CanvasObjects(Canvas& canvas);
    // What `root` would draw once it is made active, as its objects below are set now (shown
    // soon, its pictures can be made ahead), parent before children.
    static std::vector<Renderable*> SubtreeObjects(GameObject& root);
};

}  // namespace engine
