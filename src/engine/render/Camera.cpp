/*
 * Maps between world units and screen pixels for an orthographic view centred on the camera, and
 * keeps one main camera, set on waking or looked up on demand.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
Ref<Camera> g_main;
}

Camera* Camera::main() {
    if (!g_main) g_main = FindObjectOfType<Camera>();
    return g_main.get();
}

// The first camera to wake becomes the main one; later ones do not replace it.
void Camera::Awake() {
    if (!g_main) g_main = this;
}

void Camera::OnDestroy() {
    if (g_main == this) g_main.reset();
}

float Camera::PixelsPerUnit() const { return Input::screenHeight() / (2.f * orthographicSize); }

// The camera's position falls on the screen's centre and y grows upwards: at 100 pixels per unit,
// 2 units right is 200 pixels right.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 cam = const_cast<Camera*>(this)->transform().position();
    float ppu = PixelsPerUnit();
    return {(world.x - cam.x) * ppu + Input::screenWidth() / 2.f, (world.y - cam.y) * ppu + Input::screenHeight() / 2.f,
            world.z - cam.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 cam = const_cast<Camera*>(this)->transform().position();
    float ppu = PixelsPerUnit();
    return {(screen.x - Input::screenWidth() / 2.f) / ppu + cam.x, (screen.y - Input::screenHeight() / 2.f) / ppu + cam.y,
            cam.z + screen.z};
}

void Camera::WriteState(nlohmann::json& out) const { out["orthographicSize"] = orthographicSize; }

}  // namespace engine
