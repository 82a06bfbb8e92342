#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Empty lists may hand over no storage at all: nothing to compare then.
bool SameBytes(const void* a, const void* b, size_t size) { return size == 0 || std::memcmp(a, b, size) == 0; }

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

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
}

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
    command.target = target;
    commands_.push_back(command);
}

void DrawList::AddClip(const std::optional<SDL_Rect>& clip) {
    Command command;
    command.kind = clip ? Kind::Clip : Kind::NoClip;
    if (clip) command.source = *clip;
    commands_.push_back(command);
}

bool DrawList::SameAs(const DrawList& other) const {
    return SameColor(background_, other.background_) && commands_ == other.commands_ &&
           vertices_.size() == other.vertices_.size() && indices_ == other.indices_ &&
           SameBytes(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
}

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

void DrawList::CopyStart(const DrawList& other, size_t count) {
    Clear();
    background_ = other.background_;
    commands_.assign(other.commands_.begin(), other.commands_.begin() + std::ptrdiff_t(count));
    if (commands_.empty()) return;
    size_t vertexEnd = 0, indexEnd = 0;
    for (const Command& command : commands_) {
        vertexEnd = std::max(vertexEnd, size_t(command.firstVertex + command.vertexCount));
        indexEnd = std::max(indexEnd, size_t(command.firstIndex + command.indexCount));
    }
    vertices_.assign(other.vertices_.begin(), other.vertices_.begin() + std::ptrdiff_t(vertexEnd));
    indices_.assign(other.indices_.begin(), other.indices_.begin() + std::ptrdiff_t(indexEnd));
}

void DrawList::Replay(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawColor(renderer, background_.r, background_.g, background_.b, 255);
    SDL_RenderClear(renderer);
    ReplayPart(renderer, 0, commands_.size());
}

void DrawList::ReplayBottom(SDL_Renderer* renderer, size_t end) const {
    SDL_SetRenderDrawColor(renderer, background_.r, background_.g, background_.b, 255);
    SDL_RenderClear(renderer);
    ReplayPart(renderer, 0, end);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawList::ReplayPart(SDL_Renderer* renderer, size_t first, size_t end) const {
    // The clip in force at `first`: the last clip call before it.
    SDL_RenderSetClipRect(renderer, nullptr);
    for (size_t i = first; i-- > 0;) {
        if (commands_[i].kind == Kind::Clip) SDL_RenderSetClipRect(renderer, &commands_[i].source);
        if (commands_[i].kind == Kind::Clip || commands_[i].kind == Kind::NoClip) break;
    }
    for (size_t i = first; i < end; ++i) ReplayCommand(renderer, commands_[i]);
    SDL_RenderFlush(renderer);
}

void DrawList::ReplayCommand(SDL_Renderer* renderer, const Command& command) const {
    switch (command.kind) {
        case Kind::Geometry: ReplayGeometry(renderer, command); break;
        case Kind::Rect: ReplayRect(renderer, command); break;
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

void DrawList::ReplayRect(SDL_Renderer* renderer, const Command& command) const {
    const SDL_Color c = command.color;
    if (!command.texture) {
        SDL_SetRenderDrawBlendMode(renderer, command.blend);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &command.target);
        return;
    }
    SDL_SetTextureBlendMode(command.texture, command.blend);
    SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(command.texture, c.a);
    SDL_RenderCopyF(renderer, command.texture, &command.source, &command.target);
    SDL_SetTextureColorMod(command.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(command.texture, 255);
}

}  // namespace engine
