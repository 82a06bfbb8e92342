#pragma once
#include <SDL.h>

namespace engine {

// A translucent plain fill blended straight into a software target's ARGB pixels: the bytes
// SDL's blended fill gives (premultiplied colour plus the pixel times 255 - alpha, each divided
// by 255), four pixels at a time and no division, where SDL's loop divides each channel
// of each pixel (a popup's full-screen backdrop: a third of the frame that opens it). The fill's
// rectangle is the renderer's (float corners cut to whole pixels), within `clip` when given.
void BlendFillSurface(SDL_Surface* target, const SDL_FRect& rect, const SDL_Rect* clip, SDL_Color color);

}  // namespace engine
