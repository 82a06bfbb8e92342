#pragma once
#include <SDL.h>

#include "engine/math/Affine2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextureRef.h"

namespace engine {

// The composed picture of one RenderGroup on one renderer: the calls its objects make at the
// group's rest, drawn once into a texture, and then copied (stretched by where the group is
// now) while the calls stay the same. As with the frame's cached bottom, the calls a frame
// shares with the one before make the picture, and it grows once frames go on sharing more;
// what is left above it is drawn call by call, moved as the group is.
class GroupComposite {
public:
    explicit GroupComposite(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GroupComposite();
    GroupComposite(const GroupComposite&) = delete;
    GroupComposite& operator=(const GroupComposite&) = delete;

    // Adds to `frame` what the group's `calls` (in pixels at rest) show, moved by the upright
    // map `restToNow`. Without `reuse` the picture is composed again every frame (the plain
    // way, which must give the same pixels). Returns how many calls came from the picture.
    size_t Draw(const DrawList& calls, const Affine2D& restToNow, bool reuse, DrawList& frame);

private:
    // Draws the first `count` calls into a texture of their bounds; false when there is nothing
    // to compose or no texture for it.
    bool Compose(const DrawList& calls, size_t count);
    void Forget();

    SDL_Renderer* renderer_;
    TextureRef texture_;
    SDL_Rect bounds_{};     // where the picture lies at rest, in target pixels
    DrawList composed_;     // the calls in texture_
    DrawList previous_;     // the group's calls of the frame before
    int longerFrames_ = 0;  // frames in a row that shared more with the one before than texture_ holds
    static constexpr int kFramesBeforeGrowing = 2;
    static constexpr int kLargestSide = 4096;
};

}  // namespace engine
