#include "engine/render/TextureUpload.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextSerial{1};

bool IsOpaque(const PixelImage& image) {
    return std::all_of(image.argb.begin(), image.argb.end(), [](uint32_t p) { return p >= 0xFF000000u; });
}

// Pictures smaller than this hide too little to be worth the search.
constexpr int kLeastOpaqueSide = 64;

bool OpaqueAt(const PixelImage& image, int x, int y) { return image.at(x, y) >= 0xFF000000u; }

bool AllOpaque(const PixelImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!OpaqueAt(image, x, y)) return false;
        }
    }
    return true;
}

bool OpaqueBorder(const PixelImage& image, int x0, int y0, int x1, int y1) {
    return AllOpaque(image, x0, y0, x1, y0 + 1) && AllOpaque(image, x0, y1 - 1, x1, y1) &&
           AllOpaque(image, x0, y0, x0 + 1, y1) && AllOpaque(image, x1 - 1, y0, x1, y1);
}

// The opaque run through the picture's middle row and column, shrunk towards the middle until
// its border is opaque (past a card's rounded corners); then every pixel inside must be too
// (a frame with a window in it has no such rectangle). One pass over the inside at most.
void FindOpaqueMiddle(const PixelImage& image, TextureRef& texture) {
    const int cx = image.width / 2, cy = image.height / 2;
    if (image.width < kLeastOpaqueSide || image.height < kLeastOpaqueSide || !OpaqueAt(image, cx, cy)) return;
    int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
    while (x0 > 0 && OpaqueAt(image, x0 - 1, cy)) --x0;
    while (x1 < image.width && OpaqueAt(image, x1, cy)) ++x1;
    while (y0 > 0 && OpaqueAt(image, cx, y0 - 1)) --y0;
    while (y1 < image.height && OpaqueAt(image, cx, y1)) ++y1;
    constexpr int kSteps = 16;
    const int dx = std::max(1, (x1 - x0) / (2 * kSteps)), dy = std::max(1, (y1 - y0) / (2 * kSteps));
    for (int step = 0; step < kSteps && x1 - x0 >= kLeastOpaqueSide / 2 && y1 - y0 >= kLeastOpaqueSide / 2; ++step) {
        if (OpaqueBorder(image, x0, y0, x1, y1)) {
            if (AllOpaque(image, x0, y0, x1, y1)) {
                texture.opaqueX = x0, texture.opaqueY = y0, texture.opaqueWidth = x1 - x0, texture.opaqueHeight = y1 - y0;
            }
            return;
        }
        x0 += dx, x1 -= dx, y0 += dy, y1 -= dy;
    }
}

// Pictures of this many pixels and more remember where they show: picture-sized layers, not the
// rounded corners a panel growing in makes anew every frame (the search would cost those frames
// more than it saves).
constexpr size_t kLeastBandedPixels = 512 * 512;

struct BandTable {
    std::mutex mutex;
    std::unordered_map<uint64_t, std::vector<VisibleColumns>> bands;
};

BandTable& Bands() {
    static BandTable table;
    return table;
}

// Whether any of the pixels [x0, x1) of a row shows; without a branch per pixel, so that the
// search through a mostly transparent picture runs at memory speed.
bool AnyShows(const uint32_t* row, int x0, int x1) {
    uint32_t alpha = 0;
    for (int x = x0; x < x1; ++x) alpha |= row[x];
    return (alpha >> 24) != 0;
}

// The runs of one colour in the rows [top, bottom) within the columns [x0, x1): those of the first
// row, narrowed row by row to the pixels every row shares.
std::vector<PlainRun> FindPlainRuns(const PixelImage& image, int top, int bottom, int x0, int x1) {
    auto row = [&](int y) { return image.argb.data() + size_t(y) * size_t(image.width); };
    std::vector<PlainRun> runs, kept;
    const uint32_t* first = row(top);
    for (int x = x0; x < x1;) {
        int end = x + 1;
        while (end < x1 && first[end] == first[x]) ++end;
        if (end - x >= kLeastPlainRun) runs.push_back({x, end, first[x]});
        x = end;
    }
    for (int y = top + 1; y < bottom && !runs.empty(); ++y) {
        const uint32_t* pixels = row(y);
        kept.clear();
        for (const PlainRun& run : runs) {
            for (int x = run.x0; x < run.x1;) {
                while (x < run.x1 && pixels[x] != run.argb) ++x;
                int end = x;
                while (end < run.x1 && pixels[end] == run.argb) ++end;
                if (end - x >= kLeastPlainRun) kept.push_back({x, end, run.argb});
                x = end;
            }
        }
        runs.swap(kept);
    }
    return runs;
}

std::vector<VisibleColumns> FindVisibleBands(const PixelImage& image) {
    constexpr int kBlock = 32;
    std::vector<VisibleColumns> bands;
    for (int top = 0; top < image.height; top += kVisibleBandRows) {
        VisibleColumns columns{image.width, 0};
        for (int y = top; y < std::min(top + kVisibleBandRows, image.height); ++y) {
            const uint32_t* row = image.argb.data() + size_t(y) * size_t(image.width);
            // Blocks of pixels first, then the pixels of the outermost blocks that show.
            int x0 = 0, x1 = image.width;
            while (x0 < x1 && !AnyShows(row, x0, std::min(x0 + kBlock, x1))) x0 += kBlock;
            if (x0 >= x1) continue;
            while (x1 - kBlock > x0 && !AnyShows(row, x1 - kBlock, x1)) x1 -= kBlock;
            while ((row[x0] >> 24) == 0) ++x0;
            while ((row[x1 - 1] >> 24) == 0) --x1;
            columns.x0 = std::min(columns.x0, x0);
            columns.x1 = std::max(columns.x1, x1);
        }
        if (columns.x1 > columns.x0) {
            columns.plain = FindPlainRuns(image, top, std::min(top + kVisibleBandRows, image.height), columns.x0, columns.x1);
        }
        bands.push_back(std::move(columns));
    }
    return bands;
}

void RememberBands(const PixelImage& image, const TextureRef& texture) {
    if (texture.opaque || image.argb.size() < kLeastBandedPixels) return;
    std::vector<VisibleColumns> bands = FindVisibleBands(image);
    std::lock_guard lock(Bands().mutex);
    Bands().bands[texture.serial] = std::move(bands);
}

void ForgetBands(uint64_t serial) {
    std::lock_guard lock(Bands().mutex);
    Bands().bands.erase(serial);
}

void FindOpaqueParts(const PixelImage& image, TextureRef& texture) {
    texture.opaque = IsOpaque(image);
    texture.opaqueX = texture.opaqueY = texture.opaqueWidth = texture.opaqueHeight = 0;
    if (texture.opaque) {
        texture.opaqueWidth = image.width, texture.opaqueHeight = image.height;
    } else {
        FindOpaqueMiddle(image, texture);
    }
}
}  // namespace

TextureRef UploadTexture(SDL_Renderer* renderer, const PixelImage& image) {
    if (image.empty()) return {};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        Log::Error("cannot make a {}x{} texture: {}", image.width, image.height, SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(texture, nullptr, image.argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TextureRef made{texture, image.width, image.height};
    made.serial = nextSerial++;
    FindOpaqueParts(image, made);
    RememberBands(image, made);
    return made;
}

void RefreshTexture(SDL_Renderer* renderer, TextureRef& texture, const PixelImage& image) {
    if (!texture || texture.width != image.width || texture.height != image.height) {
        ReleaseTexture(texture);
        texture = UploadTexture(renderer, image);
        return;
    }
    SDL_UpdateTexture(texture.texture, nullptr, image.argb.data(), image.width * 4);
    FindOpaqueParts(image, texture);
    ForgetBands(texture.serial);
    texture.serial = nextSerial++;
    RememberBands(image, texture);
}

TextureRef AdoptTexture(SDL_Texture* texture, int width, int height) {
    TextureRef adopted{texture, width, height};
    adopted.serial = nextSerial++;
    return adopted;
}

void MarkRedrawn(TextureRef& texture) { texture.serial = nextSerial++; }

const std::vector<VisibleColumns>* VisibleBands(uint64_t serial) {
    std::lock_guard lock(Bands().mutex);
    const auto found = Bands().bands.find(serial);
    return found == Bands().bands.end() ? nullptr : &found->second;
}

void ReleaseTexture(TextureRef& texture) {
    if (texture.serial) ForgetBands(texture.serial);
    if (texture.texture) SDL_DestroyTexture(texture.texture);
    texture = {};
}

}  // namespace engine
