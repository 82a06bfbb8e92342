#pragma once
#include <filesystem>

namespace engine {
class World;
}

// Builds the showcase into the current world, laid out for a 1080 x 1920 canvas: a title,
// flat icons, one line per interface language, panels and bars, a stroke in every pen style
// of data/Pens/styles, a star burst and the example skeleton.
void BuildRenderShowcase(const std::filesystem::path& iconFolder);
