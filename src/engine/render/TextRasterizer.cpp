#include "engine/render/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

// Runs never overlap except where marks reach into a neighbour, so keeping the
// stronger coverage joins them without seams.
void StampCoverage(PixelImage& target, SDL_Surface* glyphs, int left, int top) {
    if (!glyphs) return;
    SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? glyphs
                            : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int ty = top + y;
        if (ty < 0 || ty >= target.height) continue;
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            int tx = left + x;
            if (tx < 0 || tx >= target.width) continue;
            uint32_t alpha = row[x] >> 24;
            uint32_t& dst = target.at(tx, ty);
            if (alpha > (dst >> 24)) dst = PixelImage::WhiteWithAlpha(alpha);
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != glyphs) SDL_FreeSurface(argb);
}

// An outlined run's picture is the plain run's grown by the outline on every side; the plain
// face's ascent places both on the same baseline (an outlined face reports a taller ascent).
// Only SDL_ttf's part holds the fonts' lock: labels drawn on several workers stamp side by side.
void DrawRun(PixelImage& target, const TextRun& run, const TextLayout& layout, int x, int baseline, int outline) {
    if (run.utf8.empty()) return;
    SDL_Surface* glyphs = nullptr;
    int top = 0;
    {
        std::lock_guard lock(FontLibrary::Lock());
        TTF_Font* plain = FontLibrary::Instance().Font(run.face, layout.pixelSize, layout.bold, 0);
        TTF_Font* font = outline > 0 ? FontLibrary::Instance().Font(run.face, layout.pixelSize, layout.bold, outline) : plain;
        if (!font || !plain) return;
        TTF_SetFontScriptName(font, run.script);
        glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        top = baseline - TTF_FontAscent(plain) - outline;
    }
    StampCoverage(target, glyphs, x - outline, top);
    SDL_FreeSurface(glyphs);
}

}  // namespace

PixelImage TextRasterizer::Picture(const TextLayout& layout, float alignX, int outline, bool outlined) {
    outline = std::max(outline, 0);
    int width = std::max(layout.width, 1) + 2 * outline, height = std::max(layout.height, 1) + 2 * outline;
    PixelImage picture(width, height);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        int lineLeft = outline + int(std::lround((layout.width - line.width) * alignX));
        int baseline = outline + layout.ascent + int(i) * layout.lineSkip;
        for (const TextRun& run : line.runs) {
            DrawRun(picture, run, layout, lineLeft + run.x, baseline, outlined ? outline : 0);
        }
    }
    return picture;
}

}  // namespace engine
