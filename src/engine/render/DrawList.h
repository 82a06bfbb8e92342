#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/math/Affine2D.h"
#include "engine/render/TextureRef.h"

namespace engine {

struct VisibleColumns;

// One frame's draw calls, gathered before anything is drawn. A frame whose list equals the
// one before it shows the same pixels, so the renderer can leave the target as it is (an idle
// screen then costs its update and this comparison, not a redraw and a present).
class DrawList {
public:
    void Clear();
    void SetBackground(SDL_Color color) { background_ = color; }
    void AddGeometry(const TextureRef& texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
    void AddRect(const TextureRef& texture, SDL_BlendMode blend, const SDL_Rect& source, const SDL_FRect& target,
                 SDL_Color color);
    void AddClip(const std::optional<SDL_Rect>& clip);
    // Leaves out the calls that a later opaque rectangle covers completely (a screen under a
    // popup's panel): their pixels never show. A large plain fill or 1:1 picture that such a
    // rectangle covers in part (a popup's translucent backdrop) is cut down to the parts that
    // show. Returns how many calls were left out.
    size_t DropHidden();
    // Calls the last DropHidden cut down to what shows.
    size_t trimmedCalls() const { return trimmed_; }
    // The first call that came from the call `gathered` or a later one of the list as it was
    // gathered, before DropHidden left calls out or cut them.
    size_t FirstFrom(size_t gathered) const;

    // Clears to the background and makes every call, in order. `pixels`: the surface of a
    // software renderer's own target, into which translucent fills are blended straight while
    // that target is drawn.
    void Replay(SDL_Renderer* renderer, SDL_Surface* pixels = nullptr) const;
    // Makes the calls [first, end) only, starting with the clip in force at `first`.
    void ReplayPart(SDL_Renderer* renderer, size_t first, size_t end, SDL_Surface* pixels = nullptr) const;
    // Clears to the background and makes the calls [0, end), leaving no clip behind.
    void ReplayBottom(SDL_Renderer* renderer, size_t end) const;
    bool SameAs(const DrawList& other) const;
    // How many calls from the start, on the same background, are the same in both lists.
    size_t CommonStart(const DrawList& other) const;
    // This list becomes the first `count` calls of `other`.
    void CopyStart(const DrawList& other, size_t count);
    // Adds the calls [first, end) of `other` (no clips among them), moved by an upright map
    // (scale and offset, no rotation: map.b == map.c == 0).
    void AppendMapped(const DrawList& other, size_t first, size_t end, const Affine2D& map);
    // The pixels the calls [0, end) may touch (no clips among them).
    SDL_Rect Bounds(size_t end) const;
    // The pixels the first call surely paints with opaque colour (empty when none).
    SDL_Rect FirstCover() const;
    size_t commandCount() const { return commands_.size(); }

private:
    enum class Kind : uint8_t { Geometry, Rect, Clip, NoClip };
    struct Command {
        Kind kind = Kind::Geometry;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0;
        SDL_Color color{};
        SDL_Rect source{};  // also the clip rectangle
        SDL_Rect opaque{};  // the texture's fully opaque part, in its pixels
        SDL_FRect target{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;

        bool operator==(const Command& other) const;
    };
    bool SameCommand(size_t index, const DrawList& other) const;
    void ReplayCommand(SDL_Renderer* renderer, const Command& command, SDL_Surface* pixels) const;
    void ReplayGeometry(SDL_Renderer* renderer, const Command& command) const;
    void ReplayRect(SDL_Renderer* renderer, const Command& command, SDL_Surface* pixels) const;
    // A translucent fill blended straight into `pixels`; false when the call is not one or
    // the renderer draws elsewhere now.
    static bool BlendFillInto(SDL_Renderer* renderer, const Command& command, SDL_Surface* pixels);
    // A large translucent picture copied pixel for pixel: only its bands' visible columns are
    // copied. False when the call is not such a copy.
    static bool ReplayVisibleBands(SDL_Renderer* renderer, const Command& command);
    // The rows [y0, y1) of such a copy: what shows of the band's columns, its plain runs filled.
    static void ReplayBandColumns(SDL_Renderer* renderer, const Command& command, const VisibleColumns& columns,
                                  SDL_Point offset, int y0, int y1);
    // Where a copy lands pixel for pixel: a 1:1 copy in whole pixels, or a faded one within a
    // pixel of its size; none for any other.
    static std::optional<SDL_Point> PixelForPixelAt(const Command& command);
    // A run of one colour copied faded: the same pixels as the blitter's faded blend.
    static void FillFaded(SDL_Renderer* renderer, uint32_t argb, SDL_Color mod, const SDL_Rect& to);
    // The pixels a call may touch, within its clip (empty when it touches none).
    SDL_Rect Reach(const Command& command, const std::optional<SDL_Rect>& clip) const;
    // The pixels a call surely paints over with opaque colour (empty when not such a call).
    static SDL_Rect Cover(const Command& command, const std::optional<SDL_Rect>& clip);
    // The part of a call that the covers hide, when the call can be cut around it exactly and
    // the part is worth it (empty otherwise).
    static SDL_Rect HiddenPart(const Command& command, const std::vector<SDL_Rect>& covers);
    // A cut call, with the part that does not show.
    struct Cut {
        size_t command;
        SDL_Rect hidden;
    };
    void Keep(const std::vector<bool>& kept, const std::vector<Cut>& cuts);
    // The part of a rectangle call (whole pixels, 1:1) that falls on `piece`, a call of its own.
    static Command Piece(Command command, const SDL_Rect& piece);
    // The pieces of a rectangle call around its hidden part, each a call of its own.
    static void AddPieces(const Command& command, const SDL_Rect& hidden, std::vector<Command>& out);
    // Where a picture blended 1:1 in whole pixels at full alpha paints its opaque middle
    // (empty when it has none worth copying apart).
    static SDL_Rect OpaqueMiddle(const Command& command);
    static void CopyPicture(SDL_Renderer* renderer, const Command& command);

    SDL_Color background_{0, 0, 0, 255};
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    size_t trimmed_ = 0;
    // For each call, the gathered call it came from; empty while none was left out or cut.
    std::vector<size_t> origins_;
};

}  // namespace engine
