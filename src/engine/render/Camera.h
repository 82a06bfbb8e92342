#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// Orthographic camera: orthographicSize is half the visible height in world units.
// At the reference height of 1920 pixels and 100 pixels per unit that is 9.6.
class Camera : public Component {
public:
    float orthographicSize = 9.6f;
    Color backgroundColor = Color::FromRgba8(255, 250, 240);

    static Camera* main();

    float PixelsPerUnit() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void Awake() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;
};

}  // namespace engine
