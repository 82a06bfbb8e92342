#include "engine/render/GroupComposite.h"

#include <algorithm>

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

}  // namespace

GroupComposite::~GroupComposite() { Forget(); }

void GroupComposite::Forget() {
    ReleaseTexture(texture_);
    composed_.Clear();
}

bool GroupComposite::Compose(const DrawList& calls, size_t count) {
    const SDL_Rect bounds = calls.Bounds(count);
    if (bounds.w <= 0 || bounds.h <= 0 || bounds.w > kLargestSide || bounds.h > kLargestSide) return false;
    // The picture it replaces goes first, so that the two are never held at once.
    Forget();
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bounds.w, bounds.h);
    if (!target) return false;
    PixelImage image(bounds.w, bounds.h);
    bool drawn = SDL_SetRenderTarget(renderer_, target) == 0;
    if (drawn) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        DrawList shifted;
        shifted.AppendMapped(calls, 0, count, Affine2D{1, 0, 0, 1, float(-bounds.x), float(-bounds.y)});
        shifted.ReplayPart(renderer_, 0, count);
        SDL_RenderSetClipRect(renderer_, nullptr);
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
    composed_.CopyStart(calls, count);
    return bool(texture_);
}

size_t GroupComposite::Draw(const DrawList& calls, const Affine2D& restToNow, bool reuse, DrawList& frame) {
    const size_t shared = calls.CommonStart(previous_);
    size_t cached = texture_ && calls.CommonStart(composed_) == composed_.commandCount() ? composed_.commandCount() : 0;
    longerFrames_ = cached > 0 && shared > cached ? longerFrames_ + 1 : 0;
    const bool grow = longerFrames_ >= kFramesBeforeGrowing || (cached == 0 && shared > 0);
    if (grow || (!reuse && cached > 0)) {
        const size_t count = grow ? shared : cached;
        if (Compose(calls, count)) {
            cached = count;
        } else {
            Forget();
            cached = 0;
        }
        longerFrames_ = 0;
    }
    previous_.CopyStart(calls, calls.commandCount());
    if (cached > 0) {
        const SDL_FRect target{restToNow.a * float(bounds_.x) + restToNow.tx, restToNow.d * float(bounds_.y) + restToNow.ty,
                               restToNow.a * float(bounds_.w), restToNow.d * float(bounds_.h)};
        frame.AddRect(texture_, texture_.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
                      SDL_Rect{0, 0, bounds_.w, bounds_.h}, target, SDL_Color{255, 255, 255, 255});
    }
    frame.AppendMapped(calls, cached, calls.commandCount(), restToNow);
    return cached;
}

}  // namespace engine
