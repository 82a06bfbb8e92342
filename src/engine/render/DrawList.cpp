/*
 * Records draw calls as a list of commands with shared vertex and index arrays, trims what later
 * calls hide, compares lists and replays them on an SDL renderer. The Add methods append in
 * painting order; DropHidden then walks the list from its end, and Keep rebuilds the arrays
 * without the hidden calls. CommonStart, CopyStart and AppendMapped compare a list with another or
 * build it from one. Replay and ReplayPart send each command through ReplayCommand. Gathering must
 * end before DropHidden, since commands added later could have no entry in origins_.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SurfaceFill.h"
#include "engine/render/TextureUpload.h"

namespace engine {

namespace {

// Empty lists may hand over no storage at all: nothing to compare then.
bool SameBytes(const void* a, const void* b, size_t size) { return size == 0 || std::memcmp(a, b, size) == 0; }

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

SDL_Rect Within(const SDL_Rect& rect, const std::optional<SDL_Rect>& clip) {
    if (!clip) return rect;
    SDL_Rect both{};
    return SDL_IntersectRect(&rect, &*clip, &both) ? both : SDL_Rect{};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The few largest opaque covers are enough: a panel, a full-screen picture.
constexpr size_t kCoversKept = 8;
// A call is cut around a hidden part only when that saves this many pixels or more: a small
// one costs less drawn whole than as four calls.
constexpr int64_t kLeastHiddenPixels = 128 * 128;

int64_t Area(const SDL_Rect& r) { return int64_t(r.w) * r.h; }

bool Whole(float v) { return v == std::floor(v); }

// Empty covers are ignored. Once kCoversKept are held, a new one takes the smallest one's place
// only if it is larger, so the list stays short for the search DropHidden makes for each call.
void AddCover(std::vector<SDL_Rect>& covers, const SDL_Rect& cover) {
    if (cover.w <= 0 || cover.h <= 0) return;
    if (covers.size() < kCoversKept) {
        covers.push_back(cover);
        return;
    }
    auto smallest = std::min_element(covers.begin(), covers.end(), [&](const SDL_Rect& a, const SDL_Rect& b) { return Area(a) < Area(b); });
    if (Area(*smallest) < Area(cover)) *smallest = cover;
}

}  // namespace

// Offsets into the shared arrays are left out, so equal calls match wherever their geometry lies;
// SameAs and SameCommand compare the vertices themselves. A texture at the same address with
// another serial counts as different.
bool DrawList::Command::operator==(const Command& other) const {
    return kind == other.kind && blend == other.blend && texture == other.texture && serial == other.serial &&
           SameColor(color, other.color) && SameBytes(&source, &other.source, sizeof source) &&
           SameBytes(&target, &other.target, sizeof target) && vertexCount == other.vertexCount &&
           indexCount == other.indexCount;
}

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    origins_.clear();
}

// Finds the first command kept that was gathered at or after the given index. origins_ never
// decreases, as Keep fills it in order, so a binary search does: with origins {0, 2, 2, 5},
// gathered 1 gives 1 and gathered 3 gives 3. Without origins nothing was removed and the index
// stands for itself, held to the list's size.
size_t DrawList::FirstFrom(size_t gathered) const {
    if (origins_.empty()) return std::min(gathered, commands_.size());
    return size_t(std::lower_bound(origins_.begin(), origins_.end(), gathered) - origins_.begin());
}

// The indices are stored as given, counted from the call's own first vertex; ReplayGeometry hands
// SDL a pointer to that vertex, so they need no shifting when the slice moves.
void DrawList::AddGeometry(const TextureRef& texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                           int vertexCount, const int* indices, int indexCount) {
    Command command;
    command.kind = Kind::Geometry;
    command.blend = blend;
    command.texture = texture.texture;
    command.serial = texture.serial;
    command.firstVertex = int(vertices_.size());
    command.vertexCount = vertexCount;
    command.firstIndex = int(indices_.size());
    command.indexCount = indexCount;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    indices_.insert(indices_.end(), indices, indices + indexCount);
    commands_.push_back(command);
}

void DrawList::AddRect(const TextureRef& texture, SDL_BlendMode blend, const SDL_Rect& source,
                       const SDL_FRect& target, SDL_Color color) {
    Command command;
    command.kind = Kind::Rect;
    command.blend = blend;
    command.texture = texture.texture;
    command.serial = texture.serial;
    command.color = color;
    command.source = texture ? source : SDL_Rect{};
    command.opaque = {texture.opaqueX, texture.opaqueY, texture.opaqueWidth, texture.opaqueHeight};
    command.target = target;
    commands_.push_back(command);
}

void DrawList::AddClip(const std::optional<SDL_Rect>& clip) {
    Command command;
    command.kind = clip ? Kind::Clip : Kind::NoClip;
    if (clip) command.source = *clip;
    commands_.push_back(command);
}

// The pixels a call might touch, erring on the large side, since DropHidden drops a call whose
// reach is covered. A target from x 10.2 to 15.7 gives floor 10 and ceiling 16, so columns 9 up to
// 17. Geometry uses the box round its vertices, which is empty when it has none.
SDL_Rect DrawList::Reach(const Command& command, const std::optional<SDL_Rect>& clip) const {
    // A pixel's margin each way: the rasterizer rounds where a call's edges fall.
    float x0 = command.target.x, y0 = command.target.y;
    float x1 = x0 + command.target.w, y1 = y0 + command.target.h;
    if (command.kind == Kind::Geometry) {
        const SDL_Vertex* first = vertices_.data() + command.firstVertex;
        x0 = y0 = 1e9f;
        x1 = y1 = -1e9f;
        for (const SDL_Vertex* v = first; v != first + command.vertexCount; ++v) {
            x0 = std::min(x0, v->position.x), y0 = std::min(y0, v->position.y);
            x1 = std::max(x1, v->position.x), y1 = std::max(y1, v->position.y);
        }
    }
    if (x1 < x0 || y1 < y0) return {};
    const SDL_Rect reach{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1) - std::floor(x0)) + 2,
                         int(std::ceil(y1) - std::floor(y0)) + 2};
    return Within(reach, clip);
}

// The pixels a call surely paints opaque, erring on the small side where Reach errs on the large
// one: a cover too big would drop calls that still show. A target from 0 to 100 without blending
// covers 1 up to 99.
SDL_Rect DrawList::Cover(const Command& command, const std::optional<SDL_Rect>& clip) {
    if (command.kind != Kind::Rect) return {};
    SDL_FRect t = command.target;
    int margin = 1;
    if (command.blend != SDL_BLENDMODE_NONE) {
        // A picture blended at full alpha paints its opaque part over whatever lies under it.
        if (command.blend != SDL_BLENDMODE_BLEND || !command.texture || command.color.a != 255) return {};
        SDL_Rect part{};
        if (!SDL_IntersectRect(&command.opaque, &command.source, &part)) return {};
        // The opaque part is given in texture pixels and scaled to the target: a source 200 wide
        // drawn 100 wide from x 0, with texels 20 to 180 opaque, is opaque from 10 to 90, and
        // covers 12 to 88 after the margin.
        const float sx = t.w / float(command.source.w), sy = t.h / float(command.source.h);
        t = {t.x + float(part.x - command.source.x) * sx, t.y + float(part.y - command.source.y) * sy,
             float(part.w) * sx, float(part.h) * sy};
        margin = 2;  // a stretched picture's nearest samples round at its edges
    }
    const int x0 = int(std::ceil(t.x)) + margin, y0 = int(std::ceil(t.y)) + margin;
    const int x1 = int(std::floor(t.x + t.w)) - margin, y1 = int(std::floor(t.y + t.h)) - margin;
    if (x1 <= x0 || y1 <= y0) return {};
    return Within(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, clip);
}

// Takes the largest overlap with a single cover, not with several together, so what remains can be
// cut into at most four rectangles. An overlap of 128 by 100 is 12800 pixels, below the 16384
// needed, and leaves the call whole.
SDL_Rect DrawList::HiddenPart(const Command& command, const std::vector<SDL_Rect>& covers) {
    // Only rectangles in whole pixels, plain or copied 1:1: the pieces then paint exactly the
    // pixels the whole call paints outside the hidden part, whatever the rasterizer's rounding.
    if (command.kind != Kind::Rect) return {};
    const SDL_FRect& t = command.target;
    if (!Whole(t.x) || !Whole(t.y) || !Whole(t.w) || !Whole(t.h)) return {};
    if (command.texture && (float(command.source.w) != t.w || float(command.source.h) != t.h)) return {};
    const SDL_Rect whole{int(t.x), int(t.y), int(t.w), int(t.h)};
    SDL_Rect best{};
    for (const SDL_Rect& cover : covers) {
        SDL_Rect part{};
        if (SDL_IntersectRect(&whole, &cover, &part) && Area(part) > Area(best)) best = part;
    }
    return Area(best) >= kLeastHiddenPixels ? best : SDL_Rect{};
}

// Returns how many calls were removed as hidden; cut ones are counted in trimmed_. Clip calls are
// never removed, as the calls kept after them still depend on them.
size_t DrawList::DropHidden() {
    // Clips are read forwards but hiding is judged backwards, so the clip in force at each call is
    // noted first.
    std::vector<std::optional<SDL_Rect>> clips(commands_.size());
    std::optional<SDL_Rect> clip;
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].kind == Kind::Clip) clip = commands_[i].source;
        if (commands_[i].kind == Kind::NoClip) clip.reset();
        clips[i] = clip;
    }
    std::vector<SDL_Rect> covers;
    std::vector<bool> kept(commands_.size(), true);
    std::vector<Cut> cuts;
    size_t dropped = 0;
    // From the last call to the first, covers holds only what is painted later, and so on top.
    for (size_t i = commands_.size(); i-- > 0;) {
        const Command& command = commands_[i];
        if (command.kind == Kind::Clip || command.kind == Kind::NoClip) continue;
        const SDL_Rect reach = Reach(command, clips[i]);
        const bool hidden = reach.w <= 0 || reach.h <= 0 ||
                            std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return Contains(c, reach); });
        if (hidden) {
            kept[i] = false;
            ++dropped;
            continue;
        }
        // Looked up before the call's own cover joins the list, or the call would hide itself.
        if (const SDL_Rect part = HiddenPart(command, covers); part.w > 0) cuts.push_back({i, part});
        // Cut or not, the call's rectangle is painted opaque: by its pieces or by the covers.
        AddCover(covers, Cover(command, clips[i]));
    }
    trimmed_ = cuts.size();
    if (dropped > 0 || !cuts.empty()) Keep(kept, cuts);
    return dropped;
}

// Needs a textured call drawn one texel to a pixel, as HiddenPart and OpaqueMiddle ensure: the
// source then moves by the same offset as the target. For a target at x 100 with source x 10, a
// piece at x 140 reads from 10 + 140 - 100 = 50.
DrawList::Command DrawList::Piece(Command command, const SDL_Rect& piece) {
    const SDL_Rect whole{int(command.target.x), int(command.target.y), int(command.target.w), int(command.target.h)};
    if (command.texture) {
        command.source = {command.source.x + piece.x - whole.x, command.source.y + piece.y - whole.y, piece.w, piece.h};
    }
    command.target = {float(piece.x), float(piece.y), float(piece.w), float(piece.h)};
    return command;
}

// The hidden rectangle must lie inside the call's target. Upper and lower pieces take the full
// width and the side ones only the hidden height, so no pixel is painted twice, which would show
// when blending. From 400 by 300 with 200 by 100 hidden at (100, 50) come 400 by 50, 400 by 150
// and two of 100 by 100.
void DrawList::AddPieces(const Command& command, const SDL_Rect& hidden, std::vector<Command>& out) {
    const SDL_Rect whole{int(command.target.x), int(command.target.y), int(command.target.w), int(command.target.h)};
    const int hiddenRight = hidden.x + hidden.w, hiddenBottom = hidden.y + hidden.h;
    const SDL_Rect pieces[4] = {
        {whole.x, whole.y, whole.w, hidden.y - whole.y},                                  // above
        {whole.x, hiddenBottom, whole.w, whole.y + whole.h - hiddenBottom},              // below
        {whole.x, hidden.y, hidden.x - whole.x, hidden.h},                               // left
        {hiddenRight, hidden.y, whole.x + whole.w - hiddenRight, hidden.h},              // right
    };
    // A hidden part that touches an edge leaves an empty piece there, and one that fills the call
    // leaves no pieces at all.
    for (const SDL_Rect& piece : pieces) {
        if (piece.w > 0 && piece.h > 0) out.push_back(Piece(command, piece));
    }
}

// Answers in target pixels, or empty when copying the middle plain would change the picture or
// save too little: it needs full alpha, no tint, whole pixels and one texel to a pixel.
SDL_Rect DrawList::OpaqueMiddle(const Command& command) {
    const SDL_FRect& t = command.target;
    if (command.kind != Kind::Rect || !command.texture || command.blend != SDL_BLENDMODE_BLEND ||
        !SameColor(command.color, SDL_Color{255, 255, 255, 255}) || !Whole(t.x) || !Whole(t.y) || !Whole(t.w) ||
        !Whole(t.h) || float(command.source.w) != t.w || float(command.source.h) != t.h) {
        return {};
    }
    SDL_Rect part{};
    if (!SDL_IntersectRect(&command.opaque, &command.source, &part) || Area(part) < kLeastHiddenPixels) return {};
    return {int(t.x) + part.x - command.source.x, int(t.y) + part.y - command.source.y, part.w, part.h};
}

// Rebuilds the arrays with only the kept calls, giving each geometry call a new place in packed
// vertices and indices. The arrays then hold nothing of the removed calls, so SameAs does not see
// changes in them.
void DrawList::Keep(const std::vector<bool>& kept, const std::vector<Cut>& cuts) {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<size_t> origins;
    commands.reserve(commands_.size() + 3 * cuts.size());
    auto cut = cuts.rbegin();  // cuts were found from the end: ascending from the back
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (!kept[i]) continue;
        // After an earlier pass the present index is no longer the one gathered, so the old origin
        // is carried on.
        const size_t origin = origins_.empty() ? i : origins_[i];
        Command command = commands_[i];
        if (cut != cuts.rend() && cut->command == i) {
            AddPieces(command, cut->hidden, commands);
            origins.resize(commands.size(), origin);
            ++cut;
            continue;
        }
        if (command.kind == Kind::Geometry) {
            const auto firstVertex = vertices_.begin() + command.firstVertex;
            const auto firstIndex = indices_.begin() + command.firstIndex;
            command.firstVertex = int(vertices.size());
            command.firstIndex = int(indices.size());
            vertices.insert(vertices.end(), firstVertex, firstVertex + command.vertexCount);
            indices.insert(indices.end(), firstIndex, firstIndex + command.indexCount);
        }
        commands.push_back(command);
        origins.push_back(origin);
    }
    commands_.swap(commands);
    vertices_.swap(vertices);
    indices_.swap(indices);
    origins_.swap(origins);
}

bool DrawList::SameAs(const DrawList& other) const {
    return SameColor(background_, other.background_) && commands_ == other.commands_ &&
           vertices_.size() == other.vertices_.size() && indices_ == other.indices_ &&
           SameBytes(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
}

// Compares one call in both lists by content, wherever its slices start; the index must be valid
// in both. operator== has already matched the counts, so one length serves both sides.
bool DrawList::SameCommand(size_t index, const DrawList& other) const {
    const Command& a = commands_[index];
    const Command& b = other.commands_[index];
    if (!(a == b)) return false;
    if (a.kind != Kind::Geometry) return true;
    return SameBytes(vertices_.data() + a.firstVertex, other.vertices_.data() + b.firstVertex,
                     size_t(a.vertexCount) * sizeof(SDL_Vertex)) &&
           SameBytes(indices_.data() + a.firstIndex, other.indices_.data() + b.firstIndex,
                     size_t(a.indexCount) * sizeof(int));
}

size_t DrawList::CommonStart(const DrawList& other) const {
    if (!SameColor(background_, other.background_)) return 0;
    const size_t limit = std::min(commands_.size(), other.commands_.size());
    size_t same = 0;
    while (same < limit && SameCommand(same, other)) ++same;
    return same;
}

// count may not exceed the other list's size, and other has to be a different list, since Clear
// runs first.
void DrawList::CopyStart(const DrawList& other, size_t count) {
    Clear();
    background_ = other.background_;
    commands_.assign(other.commands_.begin(), other.commands_.begin() + std::ptrdiff_t(count));
    if (commands_.empty()) return;
    // Arrays are copied from their start up to the furthest slice used, so the copied offsets stay
    // valid without rewriting.
    size_t vertexEnd = 0, indexEnd = 0;
    for (const Command& command : commands_) {
        vertexEnd = std::max(vertexEnd, size_t(command.firstVertex + command.vertexCount));
        indexEnd = std::max(indexEnd, size_t(command.firstIndex + command.indexCount));
    }
    vertices_.assign(other.vertices_.begin(), other.vertices_.begin() + std::ptrdiff_t(vertexEnd));
    indices_.assign(other.indices_.begin(), other.indices_.begin() + std::ptrdiff_t(indexEnd));
}

// Only the scale and shift of the map are applied, so it must not turn or shear: with a = 2 and tx
// = 10, a rectangle at x 5 and 20 wide goes to x 20 and 40 wide. other must be a different list,
// as growing this one's arrays could invalidate the pointers into them.
void DrawList::AppendMapped(const DrawList& other, size_t first, size_t end, const Affine2D& map) {
    for (size_t i = first; i < end; ++i) {
        Command command = other.commands_[i];
        if (command.kind == Kind::Geometry) {
            const SDL_Vertex* from = other.vertices_.data() + command.firstVertex;
            const int* indices = other.indices_.data() + command.firstIndex;
            command.firstVertex = int(vertices_.size());
            command.firstIndex = int(indices_.size());
            for (const SDL_Vertex* v = from; v != from + command.vertexCount; ++v) {
                SDL_Vertex moved = *v;
                moved.position = {map.a * v->position.x + map.tx, map.d * v->position.y + map.ty};
                vertices_.push_back(moved);
            }
            indices_.insert(indices_.end(), indices, indices + command.indexCount);
        } else {
            SDL_FRect& t = command.target;
            t = {map.a * t.x + map.tx, map.d * t.y + map.ty, map.a * t.w, map.d * t.h};
        }
        commands_.push_back(command);
    }
}

SDL_Rect DrawList::Bounds(size_t end) const {
    SDL_Rect bounds{};
    for (size_t i = 0; i < end; ++i) {
        if (commands_[i].kind == Kind::Clip || commands_[i].kind == Kind::NoClip) continue;
        const SDL_Rect reach = Reach(commands_[i], std::nullopt);
        if (reach.w <= 0 || reach.h <= 0) continue;
        if (bounds.w <= 0) bounds = reach;
        else SDL_UnionRect(&bounds, &reach, &bounds);
    }
    return bounds;
}

SDL_Rect DrawList::FirstCover() const { return commands_.empty() ? SDL_Rect{} : Cover(commands_.front(), std::nullopt); }

void DrawList::Replay(SDL_Renderer* renderer, SDL_Surface* pixels) const {
    SDL_SetRenderDrawColor(renderer, background_.r, background_.g, background_.b, 255);
    SDL_RenderClear(renderer);
    ReplayPart(renderer, 0, commands_.size(), pixels);
}

void DrawList::ReplayBottom(SDL_Renderer* renderer, size_t end) const {
    SDL_SetRenderDrawColor(renderer, background_.r, background_.g, background_.b, 255);
    SDL_RenderClear(renderer);
    ReplayPart(renderer, 0, end);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawList::ReplayPart(SDL_Renderer* renderer, size_t first, size_t end, SDL_Surface* pixels) const {
    // The clip in force at `first`: the last clip call before it.
    SDL_RenderSetClipRect(renderer, nullptr);
    // Walks back to the nearest clip call: with a clip at 2, first at 5 and none between, the clip
    // at 2 applies. A NoClip met first ends the search with clipping off.
    for (size_t i = first; i-- > 0;) {
        if (commands_[i].kind == Kind::Clip) SDL_RenderSetClipRect(renderer, &commands_[i].source);
        if (commands_[i].kind == Kind::Clip || commands_[i].kind == Kind::NoClip) break;
    }
    for (size_t i = first; i < end; ++i) ReplayCommand(renderer, commands_[i], pixels);
    // SDL may still hold calls in its queue; flushing lands them before the caller uses the
    // target.
    SDL_RenderFlush(renderer);
}

void DrawList::ReplayCommand(SDL_Renderer* renderer, const Command& command, SDL_Surface* pixels) const {
    switch (command.kind) {
        case Kind::Geometry: ReplayGeometry(renderer, command); break;
        case Kind::Rect: ReplayRect(renderer, command, pixels); break;
        case Kind::Clip: SDL_RenderSetClipRect(renderer, &command.source); break;
        case Kind::NoClip: SDL_RenderSetClipRect(renderer, nullptr); break;
    }
}

void DrawList::ReplayGeometry(SDL_Renderer* renderer, const Command& command) const {
    if (command.texture) SDL_SetTextureBlendMode(command.texture, command.blend);
    else SDL_SetRenderDrawBlendMode(renderer, command.blend);
    SDL_RenderGeometry(renderer, command.texture, vertices_.data() + command.firstVertex, command.vertexCount,
                       indices_.data() + command.firstIndex, command.indexCount);
}

// Copies only the columns of each band that hold something, and returns false when the call does
// not qualify, so that CopyPicture draws it whole.
bool DrawList::ReplayVisibleBands(SDL_Renderer* renderer, const Command& command) {
    // Only a copy pixel for pixel that leaves the target as it is under transparent pixels.
    if (command.blend != SDL_BLENDMODE_BLEND && command.blend != SDL_BLENDMODE_ADD) return false;
    const SDL_Rect& s = command.source;
    const std::optional<SDL_Point> at = PixelForPixelAt(command);
    if (!at) return false;
    const std::vector<VisibleColumns>* bands = VisibleBands(command.serial);
    if (!bands) return false;
    const SDL_Point offset{at->x - s.x, at->y - s.y};
    // Bands alike in a row make one copy.
    for (int band = s.y / kVisibleBandRows; band * kVisibleBandRows < s.y + s.h && band < int(bands->size());) {
        const VisibleColumns& columns = (*bands)[size_t(band)];
        int end = band + 1;
        while (end < int(bands->size()) && end * kVisibleBandRows < s.y + s.h && (*bands)[size_t(end)] == columns) ++end;
        // Cut to the source's rows, as it may start or end inside a band: if bands had 16 rows,
        // rows 20 up to 70 would begin in band 1 at 20, not 16, and end in band 4 at 70.
        const int y0 = std::max(s.y, band * kVisibleBandRows), y1 = std::min(s.y + s.h, end * kVisibleBandRows);
        if (y1 > y0) ReplayBandColumns(renderer, command, columns, offset, y0, y1);
        band = end;
    }
    return true;
}

std::optional<SDL_Point> DrawList::PixelForPixelAt(const Command& command) {
    const SDL_FRect& t = command.target;
    const SDL_Rect& s = command.source;
    if (t.w == float(s.w) && t.h == float(s.h) && Whole(t.x) && Whole(t.y)) return SDL_Point{int(t.x), int(t.y)};
    // A faded picture drawn within a pixel of its size (a layer of a picture at rest, placed by
    // its scale) is copied centred on where it is drawn: stretched by under a pixel, it would
    // cost the blitter's scaled faded blend, pixel by pixel.
    constexpr float kReach = 1.5f;
    if (command.color.a == 255 || std::fabs(t.w - float(s.w)) > kReach || std::fabs(t.h - float(s.h)) > kReach) return std::nullopt;
    // Within the pixel's margin round the call that its reach allows.
    auto centred = [](float at, float drawn, int size) {
        const int lowest = int(std::floor(at)) - 1, highest = int(std::ceil(at + drawn)) + 1 - size;
        // For a size of 100 drawn 101 wide at 10.25, the centred start 10.75 rounds to 11, within
        // 9 to 13. Outside its reach a call could still show after DropHidden judged it hidden.
        // The inner max keeps the bounds in order, as std::clamp requires.
        return std::clamp(int(std::lround(at + (drawn - float(size)) / 2)), lowest, std::max(lowest, highest));
    };
    return SDL_Point{centred(t.x, t.w, s.w), centred(t.y, t.h, s.h)};
}

// x is the next column still to be dealt with. Each run taken first has what lies before it
// copied, then is skipped when clear or filled when faded, and x moves past it; this relies on the
// runs coming from left to right.
void DrawList::ReplayBandColumns(SDL_Renderer* renderer, const Command& command, const VisibleColumns& columns,
                                 SDL_Point offset, int y0, int y1) {
    const SDL_Rect& s = command.source;
    const int dx = offset.x, dy = offset.y;
    auto copy = [&](int x0, int x1) {
        if (x1 <= x0) return;
        const SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
        const SDL_Rect to{x0 + dx, y0 + dy, part.w, part.h};
        SDL_RenderCopy(renderer, command.texture, &part, &to);
    };
    // The blitter blends a faded picture pixel by pixel in plain C: a run of one colour is
    // filled with it instead.
    const bool faded = command.blend == SDL_BLENDMODE_BLEND && command.color.a < 255;
    int x = std::max(s.x, columns.x0);
    const int end = std::min(s.x + s.w, columns.x1);
    for (const PlainRun& run : columns.plain) {
        const int r0 = std::max(run.x0, x), r1 = std::min(run.x1, end);
        const bool clear = (run.argb >> 24) == 0;
        // Coloured runs of an unfaded picture stay part of the ordinary copy, and so do short
        // runs. Additive pictures are never filled, as FillFaded blends normally.
        if (r1 - r0 < kLeastPlainRun || (!clear && !faded)) continue;
        copy(x, r0);
        if (!clear) FillFaded(renderer, run.argb, command.color, SDL_Rect{r0 + dx, y0 + dy, r1 - r0, y1 - y0});
        x = r1;
    }
    copy(x, end);
}

void DrawList::FillFaded(SDL_Renderer* renderer, uint32_t argb, SDL_Color mod, const SDL_Rect& to) {
    // The blitter's own integer steps: each channel modulated, then blended as the fill blends.
    auto channel = [](uint32_t value, Uint8 by) { return Uint8((value & 0xFFu) * by / 255u); };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The division drops the fraction: a channel of 200 modulated by 128 is 25600 / 255, so 100.
    SDL_SetRenderDrawColor(renderer, channel(argb >> 16, mod.r), channel(argb >> 8, mod.g), channel(argb, mod.b),
                           channel(argb >> 24, mod.a));
    SDL_RenderFillRect(renderer, &to);
}

// Writes a translucent plain fill straight into the surface and tells whether it did; false sends
// ReplayRect on to SDL. It needs ARGB8888 pixels reachable without a lock, and a renderer drawing
// to its default target, since a texture target would not be this surface.
bool DrawList::BlendFillInto(SDL_Renderer* renderer, const Command& command, SDL_Surface* pixels) {
    if (!pixels || command.texture || command.blend != SDL_BLENDMODE_BLEND || command.color.a == 255 ||
        pixels->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(pixels) || SDL_GetRenderTarget(renderer) != nullptr) {
        return false;
    }
    SDL_RenderFlush(renderer);  // the calls before it land first
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    BlendFillSurface(pixels, command.target, SDL_RenderIsClipEnabled(renderer) ? &clip : nullptr, command.color);
    return true;
}

void DrawList::ReplayRect(SDL_Renderer* renderer, const Command& command, SDL_Surface* pixels) const {
    const SDL_Color c = command.color;
    if (BlendFillInto(renderer, command, pixels)) return;
    if (!command.texture) {
        SDL_SetRenderDrawBlendMode(renderer, command.blend);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &command.target);
        return;
    }
    if (const SDL_Rect middle = OpaqueMiddle(command); middle.w > 0) {
        // A card's opaque middle is copied plain and only its rim blended: the same pixels, as
        // blending an opaque pixel copies it, for a fraction of the cost.
        std::vector<Command> pieces;
        AddPieces(command, middle, pieces);
        Command plain = Piece(command, middle);
        plain.blend = SDL_BLENDMODE_NONE;
        pieces.push_back(plain);
        for (const Command& piece : pieces) CopyPicture(renderer, piece);
        return;
    }
    CopyPicture(renderer, command);
}

void DrawList::CopyPicture(SDL_Renderer* renderer, const Command& command) {
    const SDL_Color c = command.color;
    SDL_SetTextureBlendMode(command.texture, command.blend);
    SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(command.texture, c.a);
    if (!ReplayVisibleBands(renderer, command)) SDL_RenderCopyF(renderer, command.texture, &command.source, &command.target);
    // Modulation stays with the texture, so it is put back to neutral for whatever draws it next.
    SDL_SetTextureColorMod(command.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(command.texture, 255);
}

}  // namespace engine
