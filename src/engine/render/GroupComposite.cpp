#include "engine/render/GroupComposite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/PixelImage.h"
#include "engine/render/TextureUpload.h"

namespace engine {

namespace {

// The smallest rectangle holding every pixel that is not fully transparent: the calls' bounds
// leave a pixel's margin round them, which would spoil an opaque picture's plain copy.
SDL_Rect Visible(const PixelImage& image) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.at(x, y) >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    return x1 < x0 ? SDL_Rect{} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Cut down to `part` in place: a second picture of the group's size would only add to the
// memory a change of picture peaks at.
void Crop(PixelImage& image, const SDL_Rect& part) {
    if (part.x == 0 && part.y == 0 && part.w == image.width && part.h == image.height) return;
    for (int y = 0; y < part.h; ++y) {
        const auto row = image.argb.begin() + std::ptrdiff_t(size_t(part.y + y) * size_t(image.width) + size_t(part.x));
        std::copy(row, row + part.w, image.argb.begin() + std::ptrdiff_t(size_t(y) * size_t(part.w)));
    }
    image.argb.resize(size_t(part.w) * size_t(part.h));
    image.width = part.w;
    image.height = part.h;
}

int Area(const SDL_Rect& r) { return r.w * r.h; }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// A pixel in from each side: the backdrop's copy reads a pixel round it.
SDL_Rect Inset(const SDL_Rect& r) { return {r.x + 1, r.y + 1, r.w - 2, r.h - 2}; }

// A backdrop worth drawing the picture over: it covers three quarters of the picture or more.
constexpr int kBackdropShareQuarters = 3;

// The calls [first, end) of `calls`, moved so that `origin` is the texture's corner, drawn into it.
bool DrawInto(SDL_Renderer* renderer, SDL_Texture* texture, const DrawList& calls, size_t first, size_t end,
              const SDL_Rect& origin, bool clear) {
    if (SDL_SetRenderTarget(renderer, texture) != 0) return false;
    if (clear) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
    }
    DrawList shifted;
    shifted.AppendMapped(calls, first, end, Affine2D{1, 0, 0, 1, float(-origin.x), float(-origin.y)});
    shifted.ReplayPart(renderer, 0, shifted.commandCount());
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    return true;
}

}  // namespace

GroupComposite::~GroupComposite() { Forget(); }

void GroupComposite::Forget() {
    ReleaseTexture(texture_);
    ReleaseTexture(above_);
    composed_.Clear();
    backdrop_ = {};
}

bool GroupComposite::Compose(const DrawList& calls, size_t count) {
    const SDL_Rect bounds = calls.Bounds(count);
    if (bounds.w <= 0 || bounds.h <= 0 || bounds.w > kLargestSide || bounds.h > kLargestSide) return false;
    // The picture it replaces goes first, so that the two are never held at once.
    Forget();
    const SDL_Rect backdrop = calls.FirstCover();
    if (4 * int64_t(Area(backdrop)) >= kBackdropShareQuarters * int64_t(Area(bounds)) && Contains(Inset(bounds), backdrop)) {
        if (ComposeOverBackdrop(calls, count, bounds, backdrop)) return true;
    }
    return ComposeByReadBack(calls, count, bounds);
}

bool GroupComposite::ComposeOverBackdrop(const DrawList& calls, size_t count, const SDL_Rect& bounds,
                                         const SDL_Rect& backdrop) {
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bounds.w, bounds.h);
    if (!target) return false;
    if (!DrawInto(renderer_, target, calls, 0, count, bounds, /*clear=*/true)) {
        SDL_DestroyTexture(target);
        return false;
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    texture_ = AdoptTexture(target, bounds.w, bounds.h);
    bounds_ = bounds;
    backdrop_ = backdrop;
    composed_.CopyStart(calls, count);
    return true;
}

bool GroupComposite::GrowOverBackdrop(const DrawList& calls, size_t count) {
    const size_t composed = composed_.commandCount();
    if (backdrop_.w <= 0 || !texture_ || count <= composed || !Contains(bounds_, calls.Bounds(count))) return false;
    if (!DrawInto(renderer_, texture_.texture, calls, composed, count, bounds_, /*clear=*/false)) return false;
    MarkRedrawn(texture_);
    composed_.CopyStart(calls, count);
    return true;
}

bool GroupComposite::ComposeByReadBack(const DrawList& calls, size_t count, const SDL_Rect& bounds) {
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bounds.w, bounds.h);
    if (!target) return false;
    PixelImage image(bounds.w, bounds.h);
    bool drawn = DrawInto(renderer_, target, calls, 0, count, bounds, /*clear=*/true);
    if (drawn) {
        SDL_SetRenderTarget(renderer_, target);
        drawn = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.argb.data(), bounds.w * 4) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_DestroyTexture(target);
    const SDL_Rect visible = drawn ? Visible(image) : SDL_Rect{};
    if (visible.w <= 0 || visible.h <= 0) return false;
    Crop(image, visible);
    image.Unpremultiply();
    texture_ = UploadTexture(renderer_, image);
    bounds_ = {bounds.x + visible.x, bounds.y + visible.y, visible.w, visible.h};
    backdrop_ = {};
    composed_.CopyStart(calls, count);
    return bool(texture_);
}

size_t GroupComposite::Draw(const DrawList& calls, size_t composable, const Affine2D& restToNow, bool reuse,
                            DrawList& frame) {
    const size_t shared = std::min(calls.CommonStart(previous_), composable);
    const size_t held = composed_.commandCount();
    size_t cached = texture_ && held <= composable && calls.CommonStart(composed_) == held ? held : 0;
    longerFrames_ = cached > 0 && shared > cached ? longerFrames_ + 1 : 0;
    const bool grow = longerFrames_ >= kFramesBeforeGrowing || (cached == 0 && shared > 0);
    if (grow || (!reuse && cached > 0)) {
        const size_t count = grow ? shared : cached;
        if ((reuse && cached > 0 && GrowOverBackdrop(calls, count)) || Compose(calls, count)) {
            cached = count;
            ++compositions_;
        } else {
            Forget();
            cached = 0;
        }
        longerFrames_ = 0;
    }
    previous_.CopyStart(calls, calls.commandCount());
    const size_t end = calls.commandCount();
    if (!Moved(restToNow) || cached == 0 || cached == end) ReleaseTexture(above_);
    if (cached > 0 && backdrop_.w > 0 && cached < end && Moved(restToNow) && DrawAbove(calls, cached)) {
        // Swaying: the layers above the picture were drawn at rest into a copy of it, and the
        // copy is stretched once instead of each of them.
        AddBackdropPicture(above_, calls, end, restToNow, frame);
        return cached;
    }
    if (cached > 0 && backdrop_.w > 0) AddBackdropPicture(texture_, calls, cached, restToNow, frame);
    else if (cached > 0) AddPicture(restToNow, frame);
    frame.AppendMapped(calls, cached, end, restToNow);
    return cached;
}

bool GroupComposite::Moved(const Affine2D& restToNow) {
    return restToNow.a != 1 || restToNow.d != 1 || restToNow.tx != std::round(restToNow.tx) ||
           restToNow.ty != std::round(restToNow.ty);
}

bool GroupComposite::DrawAbove(const DrawList& calls, size_t cached) {
    const size_t end = calls.commandCount();
    if (above_ && aboveOf_ == texture_.serial && aboveCalls_.commandCount() == end && calls.CommonStart(aboveCalls_) == end) {
        return true;
    }
    if (above_ && (above_.width != bounds_.w || above_.height != bounds_.h)) ReleaseTexture(above_);
    if (!above_) {
        SDL_Texture* copy =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bounds_.w, bounds_.h);
        if (!copy) return false;
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
        above_ = AdoptTexture(copy, bounds_.w, bounds_.h);
    }
    if (SDL_SetRenderTarget(renderer_, above_.texture) != 0) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(texture_.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, texture_.texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!DrawInto(renderer_, above_.texture, calls, cached, end, bounds_, /*clear=*/false)) return false;
    MarkRedrawn(above_);
    aboveCalls_.CopyStart(calls, end);
    aboveOf_ = texture_.serial;
    return true;
}

void GroupComposite::AddPicture(const Affine2D& restToNow, DrawList& frame) const {
    const SDL_FRect target{restToNow.a * float(bounds_.x) + restToNow.tx, restToNow.d * float(bounds_.y) + restToNow.ty,
                           restToNow.a * float(bounds_.w), restToNow.d * float(bounds_.h)};
    frame.AddRect(texture_, texture_.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, SDL_Rect{0, 0, bounds_.w, bounds_.h},
                  target, SDL_Color{255, 255, 255, 255});
}

void GroupComposite::AddBackdropPicture(const TextureRef& picture, const DrawList& calls, size_t count,
                                        const Affine2D& restToNow, DrawList& frame) const {
    // The opaque part copied within whole pixels, so that the edge's clips meet it exactly; the
    // copy itself is placed as the group is (a target rounded to whole pixels would make frames
    // of the sway alike that are not).
    auto x = [&](int at) { return int(std::lround(restToNow.a * float(at) + restToNow.tx)); };
    auto y = [&](int at) { return int(std::lround(restToNow.d * float(at) + restToNow.ty)); };
    const int x0 = x(backdrop_.x), x1 = x(backdrop_.x + backdrop_.w);
    const int y0 = y(backdrop_.y), y1 = y(backdrop_.y + backdrop_.h);
    const SDL_Rect source{backdrop_.x - bounds_.x - 1, backdrop_.y - bounds_.y - 1, backdrop_.w + 2, backdrop_.h + 2};
    frame.AddClip(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    frame.AddRect(picture, SDL_BLENDMODE_NONE, source,
                  SDL_FRect{restToNow.a * float(backdrop_.x - 1) + restToNow.tx, restToNow.d * float(backdrop_.y - 1) + restToNow.ty,
                            restToNow.a * float(source.w), restToNow.d * float(source.h)},
                  SDL_Color{255, 255, 255, 255});
    // The edge round it: the calls themselves, each clipped to the four strips.
    const int outerX0 = x(bounds_.x) - 1, outerX1 = x(bounds_.x + bounds_.w) + 1;
    const int outerY0 = y(bounds_.y) - 1, outerY1 = y(bounds_.y + bounds_.h) + 1;
    const SDL_Rect strips[4] = {
        {outerX0, outerY0, outerX1 - outerX0, y0 - outerY0},  // above
        {outerX0, y1, outerX1 - outerX0, outerY1 - y1},       // below
        {outerX0, y0, x0 - outerX0, y1 - y0},                 // left
        {x1, y0, outerX1 - x1, y1 - y0},                      // right
    };
    for (const SDL_Rect& strip : strips) {
        if (strip.w <= 0 || strip.h <= 0) continue;
        frame.AddClip(strip);
        frame.AppendMapped(calls, 0, count, restToNow);
    }
    frame.AddClip(std::nullopt);
}

}  // namespace engine
