#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Objects about to be shown (a popup during the sequence that opens it, the pictures a change
// is about to fade in): the renderer walks each one once as it would draw once shown (the object
// itself may still be hidden, its pictures faded out) and has their pictures rasterised on
// workers, so that their first frame on screen does not wait for them.
class RenderPrefetch {
public:
    static void Request(GameObject& root);
    // The requests since the last call, still alive; the renderer takes them each frame.
    static std::vector<Ref<GameObject>> Take();
};

}  // namespace engine
