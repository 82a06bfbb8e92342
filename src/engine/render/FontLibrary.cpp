/*
 * Finds the installed font files once, at construction, then opens a font for each face, size,
 * weight and outline on first request and keeps it until the library is destroyed. FaceFor picks a
 * face for a code point through Provides, which opens a small font to look for the glyph and
 * remembers the answer. Lookups change these caches and take no lock themselves, so callers hold
 * Lock() around them.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {

struct Candidate {
    const char* file;
    int index;
};

constexpr const char* kFontRoots[] = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                                      "/usr/share/fonts/truetype", "/usr/share/fonts/opentype"};

// Font files by face and weight, best first. The CJK collection's first face is Japanese.
const std::vector<Candidate>& Candidates(int face, bool bold) {
    // Each pair is indexed by the bold flag: regular first, bold second.
    static const std::vector<Candidate> kLatin[2] = {{{"NotoSans-Regular.ttf", 0}},
                                                     {{"NotoSans-Bold.ttf", 0}, {"NotoSans-Regular.ttf", 0}}};
    static const std::vector<Candidate> kThai[2] = {
        {{"NotoSansThai-Regular.ttf", 0}, {"NotoLoopedThai-Regular.ttf", 0}},
        {{"NotoSansThai-Bold.ttf", 0}, {"NotoLoopedThai-Bold.ttf", 0}, {"NotoSansThai-Regular.ttf", 0}}};
    static const std::vector<Candidate> kJapanese[2] = {
        {{"NotoSansCJK-Regular.ttc", 0}, {"NotoSansCJKjp-Regular.otf", 0}},
        {{"NotoSansCJK-Bold.ttc", 0}, {"NotoSansCJKjp-Bold.otf", 0}, {"NotoSansCJK-Regular.ttc", 0}}};
    switch (face) {
        case FontLibrary::Thai: return kThai[bold];
        case FontLibrary::Japanese: return kJapanese[bold];
        default: return kLatin[bold];
    }
}

const char* PackageOf(int face) {
    return face == FontLibrary::Japanese ? "fonts-noto-cjk" : "fonts-noto-core";
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

// Kept apart from the instance, so it can be taken before the library is first built.
std::mutex& FontLibrary::Lock() {
    static std::mutex lock;
    return lock;
}

FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("font engine failed to start: {}", TTF_GetError());
    for (int face = 0; face < kFaceCount; ++face) {
        for (int bold = 0; bold < 2; ++bold) {
            for (const Candidate& c : Candidates(face, bold)) {
                for (const char* root : kFontRoots) {
                    std::filesystem::path path = std::filesystem::path(root) / c.file;
                    // The first hit stays. Candidates form the outer loop, so a preferred file in
                    // the last folder still beats a lesser one in the first.
                    if (files_[face][bold].path.empty() && std::filesystem::exists(path)) {
                        files_[face][bold] = {path, c.index};
                    }
                }
            }
        }
        if (!HasFace(face)) Log::Error("font for {} text missing: install {}", face == Thai ? "Thai" : face == Japanese ? "Japanese" : "Latin", PackageOf(face));
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

std::vector<std::string> FontLibrary::MissingFaces() const {
    std::vector<std::string> missing;
    for (int face = 0; face < kFaceCount; ++face) {
        // Latin and Thai share a package, so its name appears twice when both are missing.
        if (!HasFace(face)) missing.push_back(PackageOf(face));
    }
    return missing;
}

TTF_Font* FontLibrary::Font(int face, int pixelSize, bool bold, int outline) {
    // The outline belongs to the key because it is set on the font itself: a shared font would
    // outline plain text too.
    auto key = std::make_tuple(face, pixelSize, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // With only NotoLoopedThai-Regular installed, no bold Thai candidate matches, so bold text
    // uses the regular file.
    const FontFile& file = files_[face][bold].path.empty() ? files_[face][0] : files_[face][bold];
    TTF_Font* font = nullptr;
    if (!file.path.empty()) {
        font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
        if (!font) Log::Error("cannot open font {}: {}", file.path.string(), TTF_GetError());
    }
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    // A failed open is stored as null too, so it is logged once for each key and not tried again.
    fonts_[key] = font;
    return font;
}

bool FontLibrary::Provides(int face, char32_t codePoint) {
    // Each face is asked only when it is wanted: Latin text never opens the large CJK font.
    signed char& known = provided_[codePoint][face];
    // 0 means not asked yet, which is what a new map entry holds; 1 is yes and -1 is no. The
    // regular weight at size 16 answers for every size and for bold.
    if (known == 0) {
        TTF_Font* probe = HasFace(face) ? Font(face, 16, false) : nullptr;
        known = probe && TTF_GlyphIsProvided32(probe, codePoint) ? 1 : -1;
    }
    return known > 0;
}

int FontLibrary::FaceFor(char32_t codePoint, int preferred) {
    if (preferred >= 0 && Provides(preferred, codePoint)) return preferred;
    for (int face = 0; face < kFaceCount; ++face) {
        if (Provides(face, codePoint)) return face;
    }
    return -1;
}

// Faces that have no font are passed over, so the result is 0 when none can be opened.
int FontLibrary::MaxAscent(const std::vector<int>& faces, int pixelSize, bool bold) {
    int ascent = 0;
    for (int face : faces) {
        if (TTF_Font* font = Font(face, pixelSize, bold)) ascent = std::max(ascent, TTF_FontAscent(font));
    }
    return ascent;
}

int FontLibrary::MaxDescent(const std::vector<int>& faces, int pixelSize, bool bold) {
    int descent = 0;
    for (int face : faces) {
        // SDL_ttf gives the descent as a negative number below the baseline, so -5 counts as 5
        // here.
        if (TTF_Font* font = Font(face, pixelSize, bold)) descent = std::max(descent, -TTF_FontDescent(font));
    }
    return descent;
}

}  // namespace engine
