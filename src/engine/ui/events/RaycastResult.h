#pragma once
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// One object under a screen point, as the UI ray cast reports it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;  // the raycast target that was hit
    Ref<Canvas> canvas;    // the canvas the object is drawn on
    int drawOrder = 0;     // position in drawing order over all canvases; higher is on top
};

}  // namespace engine
