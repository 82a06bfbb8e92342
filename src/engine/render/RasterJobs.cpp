#include "engine/render/RasterJobs.h"

#include "engine/render/ImageRasterizer.h"

namespace engine {

namespace {
// A job untaken this many frames after it started is dropped (a popup made ahead opens a few
// seconds later).
constexpr uint64_t kFramesKept = 300;
}  // namespace

RasterJobs::~RasterJobs() {
    for (auto& [key, job] : jobs_) job.picture.wait();
}

void RasterJobs::Start(const std::string& key, const std::filesystem::path& file, int width, int height,
                       uint64_t frame) {
    if (Started(key)) return;
    jobs_.emplace(key, Job{std::async(std::launch::async,
                                      [file, width, height] { return ImageRasterizer::Rasterize(file, width, height); }),
                           frame});
}

PixelImage RasterJobs::Wait(const std::string& key) {
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return {};
    PixelImage picture = it->second.picture.get();
    jobs_.erase(it);
    return picture;
}

void RasterJobs::Forget(uint64_t frame) {
    std::erase_if(jobs_, [&](auto& entry) {
        if (frame < entry.second.startFrame + kFramesKept) return false;
        entry.second.picture.wait();
        return true;
    });
}

}  // namespace engine
