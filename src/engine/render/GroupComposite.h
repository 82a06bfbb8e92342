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
    // map `restToNow`; only the first `composable` calls may go into the picture. Without
    // `reuse` the picture is composed again every frame (the plain way, which must give the
    // same pixels). Returns how many calls came from the picture.
    size_t Draw(const DrawList& calls, size_t composable, const Affine2D& restToNow, bool reuse, DrawList& frame);
    // How many times the picture was composed or grown.
    uint64_t compositions() const { return compositions_; }

private:
    // Draws the first `count` calls into a texture of their bounds; false when there is nothing
    // to compose or no texture for it.
    bool Compose(const DrawList& calls, size_t count);
    // A picture whose first call paints most of it opaque (a backdrop under the layers) is drawn
    // straight into the texture it is copied from: inside that opaque part the texture's pixels
    // are the layers' own, no read-back needed, and the calls are drawn again only in the thin
    // edge round it, clipped.
    bool ComposeOverBackdrop(const DrawList& calls, size_t count, const SDL_Rect& bounds, const SDL_Rect& backdrop);
    // Grows such a picture by the calls [composed, count), drawn over it.
    bool GrowOverBackdrop(const DrawList& calls, size_t count);
    // Reads the calls' pixels back, crops them to what shows and uploads them as a picture.
    bool ComposeByReadBack(const DrawList& calls, size_t count, const SDL_Rect& bounds);
    // Whether the group is away from its rest by more than whole pixels (scaled, or moved by a part of one).
    static bool Moved(const Affine2D& restToNow);
    // The picture over a backdrop with the calls [cached, end) drawn on it at rest, into above_;
    // drawn again only when those calls change.
    bool DrawAbove(const DrawList& calls, size_t cached);
    void AddPicture(const Affine2D& restToNow, DrawList& frame) const;
    // A picture over a backdrop (texture_ or above_) copied where the backdrop lies, and the
    // calls [0, count) drawn in the edge round it.
    void AddBackdropPicture(const TextureRef& picture, const DrawList& calls, size_t count, const Affine2D& restToNow,
                            DrawList& frame) const;
    void Forget();

    SDL_Renderer* renderer_;
    TextureRef texture_;
    SDL_Rect bounds_{};     // where the picture lies at rest, in target pixels
    SDL_Rect backdrop_{};   // its opaque part drawn straight into texture_ (empty: read back)
    DrawList composed_;     // the calls in texture_
    DrawList previous_;     // the group's calls of the frame before
    TextureRef above_;      // while the group sways: the picture with the layers above it, at rest
    DrawList aboveCalls_;   // the calls in above_
    uint64_t aboveOf_ = 0;  // the serial of the picture above_ was drawn over
    uint64_t compositions_ = 0;
    int longerFrames_ = 0;  // frames in a row that shared more with the one before than texture_ holds
    // Half a second: layers that change now and then (stars twinkling between pauses) are not
    // taken in only to be drawn again a few frames later.
    static constexpr int kFramesBeforeGrowing = 30;
    static constexpr int kLargestSide = 4096;
};

}  // namespace engine
