#pragma once
#include <string>

namespace engine {

// A bone's name, parent and setup pose relative to its parent (rotation in degrees,
// counter-clockwise, y up).
struct BoneData {
    std::string name;
    int index = 0;
    int parentIndex = -1;  // -1 for a root bone
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

}  // namespace engine
