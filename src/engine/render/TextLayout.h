#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A piece of a line drawn with one font and one script.
struct TextRun {
    int face = 0;
    const char* script = "Latn";  // ISO 15924 code handed to the shaper
    std::string utf8;
    int x = 0;
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
};

struct TextLayoutRequest {
    std::string_view text;
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 keeps every line whole
    float lineSpacing = 1;
};

// A text broken into lines and font runs, measured in pixels.
struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
    int ascent = 0;
    int lineSkip = 0;
    int missingGlyphs = 0;  // code points no font of the chain can draw
    bool bold = false;
    int pixelSize = 0;

    // Splits the text by font (the fallback chain) and script, breaks it at spaces,
    // between Japanese characters and between Thai syllables to fit the wrap width.
    static TextLayout Build(const TextLayoutRequest& request);
    // Code points of the text that no font of the chain can draw.
    static int CountMissingGlyphs(std::string_view text);
};

}  // namespace engine
