/*
 * Renders one frame off screen; the result is false when no renderer could be made, else whatever
 * WritePng returns.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/Renderer.h"

namespace engine {

bool WriteScreenshot(World& world, int width, int height, const std::filesystem::path& file) {
    auto renderer = Renderer::CreateSoftware(width, height);
    if (!renderer) return false;
    renderer->RenderFrame(world);
    return renderer->WritePng(file);
}

}  // namespace engine
