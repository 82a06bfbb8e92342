#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// The fonts every label draws with, in fallback order: Noto Sans (Latin, Vietnamese,
// Cyrillic), Noto Sans Thai, Noto Sans CJK (Japanese). Each code point goes to the first
// font of the chain that has a glyph for it. One thread at a time: SDL_ttf is not thread-safe.
class FontLibrary {
public:
    enum Face { Latin = 0, Thai = 1, Japanese = 2 };
    static constexpr int kFaceCount = 3;

    static FontLibrary& Instance();
    // Held by whoever lays out or draws a label: the main thread measures labels while the raster
    // workers draw them.
    static std::mutex& Lock();
    ~FontLibrary();

    // Faces whose font file was not found (names of the Debian packages that hold them).
    std::vector<std::string> MissingFaces() const;
    bool HasFace(int face) const { return !files_[face][0].path.empty(); }

    TTF_Font* Font(int face, int pixelSize, bool bold, int outline = 0);
    // The first face of the chain, starting with `preferred` when it has the glyph; -1 when none has it.
    int FaceFor(char32_t codePoint, int preferred = -1);
    int MaxAscent(const std::vector<int>& faces, int pixelSize, bool bold);
    int MaxDescent(const std::vector<int>& faces, int pixelSize, bool bold);

private:
    struct FontFile {
        std::filesystem::path path;
        int index = 0;
    };
    FontLibrary();
    bool Provides(int face, char32_t codePoint);

    std::array<std::array<FontFile, 2>, kFaceCount> files_;  // [face][bold]
    std::map<std::tuple<int, int, bool, int>, TTF_Font*> fonts_;
    std::unordered_map<char32_t, std::array<signed char, kFaceCount>> provided_;
};

}  // namespace engine
