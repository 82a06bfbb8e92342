#pragma once
#include <filesystem>

// Draws each chapter animation of chapters first..last (indices from 0) the way the win popup
// leaves it: the game's skeleton runtime poses it where each won level's stretch stops (at the
// next progress event; after the tenth level, at "end_slow"), the software renderer draws it.
class EngineChapterSheet {
public:
    // One sheet per chapter, <out>/engine_chapter<c>.png; returns the number that failed.
    static int Write(const std::filesystem::path& out, int first, int last);
};
