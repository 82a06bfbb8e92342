#pragma once
#include <filesystem>

// Draws chapter pictures the way the game does: the picture loader builds the objects into a
// world, the engine's software renderer draws them (before, at the win, after), three frames
// side by side per picture.
class EnginePictureSheet {
public:
    // Pictures first..last into <out>/engine_pictures_<a>-<b>.png, five to a sheet; returns the
    // number of pictures that did not load.
    static int Write(const std::filesystem::path& out, int first, int last);
};
