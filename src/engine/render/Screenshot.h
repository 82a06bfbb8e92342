#pragma once
#include <filesystem>

namespace engine {

class World;

// Draws the world's current frame with a software renderer of the given size and writes it
// as a PNG file. Works with or without a window; needs no display.
bool WriteScreenshot(World& world, int width, int height, const std::filesystem::path& file);

}  // namespace engine
