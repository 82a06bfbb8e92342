/*
 * Breaks a text into lines of measured runs, ready to be drawn. Build takes one paragraph at a
 * time: MakeClusters groups code points into unsplittable pieces with a face, a script and a break
 * flag, BreakParagraph picks the cuts, and MakeLine joins the pieces of each line into runs. The
 * helpers use the shared fonts without locking, so the public functions hold the font library's
 * lock throughout.
 */
#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Besides the combining blocks it takes Thai vowels and signs set above or below, the kana voicing
// marks, the zero-width joiner and variation selectors, so that none of them is parted from its
// base.
bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x0E31 ||
           (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) || c == 0x3099 || c == 0x309A ||
           c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x052F; }
bool IsKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF); }
bool IsHan(char32_t c) { return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }
bool IsCjkSymbol(char32_t c) { return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF); }
bool IsJapanese(char32_t c) { return IsKana(c) || IsHan(c) || IsCjkSymbol(c); }
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool IsLetterLike(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF) ||
           IsCyrillic(c) || IsThai(c) || IsJapanese(c);
}

// Script of a strong character; null for digits, spaces and punctuation, which follow their neighbours.
const char* ScriptOf(char32_t c) {
    if (IsThai(c)) return "Thai";
    if (IsCyrillic(c)) return "Cyrl";
    if (IsKana(c)) return "Hira";
    if (IsHan(c)) return "Hani";
    // Asked last because it accepts Thai, Cyrillic and Japanese letters too, and would label them
    // Latn if it came first.
    if (IsLetterLike(c)) return "Latn";
    return nullptr;
}

// Japanese punctuation that must not start a line, and openers that must not end one.
bool NoBreakBefore(char32_t c) {
    // The list also holds the long-vowel mark and some small kana, which belong to the syllable
    // before them.
    return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E || c == 0x300D || c == 0x300F || c == 0xFF09 ||
           c == 0xFF01 || c == 0xFF1F || c == 0x30FC || c == 0x3063 || c == 0x30C3 || c == 0x3083 || c == 0x3085 ||
           c == 0x3087 || c == '.' || c == ',' || c == '!' || c == '?' || c == ')' || c == ':' || c == ';';
}
bool NoBreakAfter(char32_t c) { return c == 0x300C || c == 0x300E || c == 0xFF08 || c == '('; }
// Thai vowels written after the consonant they follow, and those written before the next one.
bool IsThaiFollowingVowel(char32_t c) { return c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45 || c == 0x0E46; }
bool IsThaiLeadingVowel(char32_t c) { return c >= 0x0E40 && c <= 0x0E44; }

// A base character with the marks stacked on it: the smallest piece a line may end on.
struct Cluster {
    std::string utf8;
    char32_t base = 0;
    int face = 0;
    const char* script = "Latn";
    bool space = false;
    bool breakBefore = false;
    // Filled by BreakParagraph, and only when the text is wrapped.
    int width = 0;
};

int Measure(int face, const char* script, const std::string& utf8, int pixelSize, bool bold) {
    TTF_Font* font = FontLibrary::Instance().Font(face, pixelSize, bold);
    if (!font || utf8.empty()) return 0;
    // The script is state kept on the font, so it is set before every measurement.
    TTF_SetFontScriptName(font, script);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
    return w;
}

std::vector<Cluster> MakeClusters(std::string_view paragraph, int& missing) {
    FontLibrary& fonts = FontLibrary::Instance();
    std::vector<Cluster> clusters;
    int face = FontLibrary::Latin;
    const char* script = "Latn";
    for (const CodePoint& cp : DecodeUtf8(paragraph)) {
        std::string_view bytes = paragraph.substr(cp.offset, cp.length);
        // A mark at the very start of a paragraph has no base to join and becomes a cluster of its
        // own.
        if (IsCombiningMark(cp.value) && !clusters.empty()) {
            clusters.back().utf8 += bytes;
            if (fonts.FaceFor(cp.value, clusters.back().face) < 0) ++missing;
            continue;
        }
        // Neutral characters keep the script of the last strong one, so a digit after a Cyrillic
        // word stays in that word's run.
        if (const char* strong = ScriptOf(cp.value)) script = strong;
        int found = fonts.FaceFor(cp.value, ScriptOf(cp.value) ? -1 : face);
        // With no face found, the cluster keeps the face in use and is only counted.
        if (found < 0) { ++missing; found = face; }
        face = found;
        Cluster c;
        c.utf8 = bytes;
        c.base = cp.value;
        c.face = face;
        c.script = script;
        c.space = IsSpace(cp.value);
        if (!clusters.empty()) {
            const Cluster& prev = clusters.back();
            // The break lies before the first character after the spaces, so the spaces stay on
            // the line that ends, where MakeLine trims them.
            bool afterSpace = prev.space && !c.space;
            bool japanese = (IsJapanese(cp.value) || IsJapanese(prev.base)) && !NoBreakBefore(cp.value) &&
                            !NoBreakAfter(prev.base) && !c.space;
            // Thai is written without spaces between words, so a line may break between two Thai
            // clusters, except before a following vowel or after a leading one: U+0E44 and its
            // consonant stay together.
            bool thai = IsThai(cp.value) && IsThai(prev.base) && !IsThaiFollowingVowel(cp.value) &&
                        !IsThaiLeadingVowel(prev.base);
            c.breakBefore = afterSpace || japanese || thai;
        }
        clusters.push_back(std::move(c));
    }
    return clusters;
}

// Joins clusters [begin, end) into runs of one face and script, measured and placed.
TextLine MakeLine(const std::vector<Cluster>& clusters, size_t begin, size_t end, int pixelSize, bool bold) {
    while (end > begin && clusters[end - 1].space) --end;
    // A range of nothing but spaces leaves a line with no runs and width 0.
    TextLine line;
    for (size_t i = begin; i < end; ++i) {
        const Cluster& c = clusters[i];
        // The string_view makes this compare the script's letters, not the pointers.
        if (line.runs.empty() || line.runs.back().face != c.face || std::string_view(line.runs.back().script) != c.script) {
            line.runs.push_back({c.face, c.script, {}, 0, 0});
        }
        line.runs.back().utf8 += c.utf8;
    }
    int x = 0;
    for (TextRun& run : line.runs) {
        run.x = x;
        // The run is measured whole, so kerning and shaping between its clusters count; its width
        // can differ from the sum of theirs.
        run.width = Measure(run.face, run.script, run.utf8, pixelSize, bold);
        x += run.width;
    }
    line.width = x;
    return line;
}

// Greedy filling: each line takes clusters until the next one would overflow, then goes
// back to the last break opportunity (a word longer than the line is cut where it overflows).
void BreakParagraph(std::vector<Cluster>& clusters, const TextLayoutRequest& request, std::vector<TextLine>& lines) {
    // An empty paragraph still gives one line, so a blank line keeps its height.
    if (request.wrapWidth <= 0 || clusters.empty()) {
        lines.push_back(MakeLine(clusters, 0, clusters.size(), request.pixelSize, request.bold));
        return;
    }
    for (Cluster& c : clusters) c.width = Measure(c.face, c.script, c.utf8, request.pixelSize, request.bold);
    size_t lineStart = 0, lastBreak = 0;
    int width = 0;
    for (size_t i = 0; i < clusters.size(); ++i) {
        if (clusters[i].breakBefore && i > lineStart) lastBreak = i;
        width += clusters[i].width;
        // Spaces may hang over the edge, since they are trimmed if the line ends there. The first
        // cluster is taken however wide it is, so every line advances.
        if (width <= request.wrapWidth || clusters[i].space || i == lineStart) continue;
        // With a wrap width of 50 and clusters 10 wide, "abc defg" overflows at e (60). The last
        // break is before d, so the line is "abc" and the next starts at d with width 20.
        size_t cut = lastBreak > lineStart ? lastBreak : i;
        lines.push_back(MakeLine(clusters, lineStart, cut, request.pixelSize, request.bold));
        // The cluster at i is not a space, so skipping spaces from the cut stops there at the
        // latest.
        lineStart = cut;
        while (clusters[lineStart].space) ++lineStart;
        lastBreak = lineStart;
        width = 0;
        // Clusters from the new start up to i were already passed, so their widths are counted
        // again for the new line.
        for (size_t k = lineStart; k <= i; ++k) width += clusters[k].width;
    }
    lines.push_back(MakeLine(clusters, lineStart, clusters.size(), request.pixelSize, request.bold));
}

}  // namespace

TextLayout TextLayout::Build(const TextLayoutRequest& request) {
    std::lock_guard lock(FontLibrary::Lock());
    TextLayout layout;
    layout.bold = request.bold;
    layout.pixelSize = request.pixelSize;
    // Latin counts even if no cluster uses it, so an empty text has a face to take its height
    // from.
    std::vector<int> faces{FontLibrary::Latin};
    std::string_view rest = request.text;
    while (true) {
        size_t newline = rest.find('\n');
        // On the last paragraph newline is npos and substr takes all that is left. A text ending
        // in a newline gets a final empty line.
        std::vector<Cluster> clusters = MakeClusters(rest.substr(0, newline), layout.missingGlyphs);
        for (const Cluster& c : clusters) {
            if (std::find(faces.begin(), faces.end(), c.face) == faces.end()) faces.push_back(c.face);
        }
        BreakParagraph(clusters, request, layout.lines);
        if (newline == std::string_view::npos) break;
        rest = rest.substr(newline + 1);
    }
    FontLibrary& fonts = FontLibrary::Instance();
    // Every line shares the tallest metrics of the faces used anywhere in the text, which keeps
    // the baselines evenly spaced.
    layout.ascent = fonts.MaxAscent(faces, request.pixelSize, request.bold);
    int descent = fonts.MaxDescent(faces, request.pixelSize, request.bold);
    layout.lineSkip = int(std::lround((layout.ascent + descent) * request.lineSpacing));
    // Spacing applies between lines only: ascent 30, descent 10, spacing 1.5 and three lines give
    // a skip of 60 and a height of 2 * 60 + 40 = 160.
    layout.height = layout.lineSkip * int(layout.lines.size() - 1) + layout.ascent + descent;
    for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
    return layout;
}

int TextLayout::CountMissingGlyphs(std::string_view text) {
    std::lock_guard lock(FontLibrary::Lock());
    int missing = 0;
    for (const CodePoint& cp : DecodeUtf8(text)) {
        // Build splits at newlines and never looks up a glyph for them.
        if (cp.value == '\n') continue;
        if (FontLibrary::Instance().FaceFor(cp.value) < 0) ++missing;
    }
    return missing;
}

}  // namespace engine
