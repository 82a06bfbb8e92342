#include "engine/render/RasterJobs.h"

#include "engine/render/ImageRasterizer.h"

namespace engine {

namespace {
// A job untaken this many frames after it started is dropped (its picture was not wanted).
constexpr uint64_t kFramesKept = 300;
}  // namespace

RasterJobs::RasterJobs() : worker_([this](std::stop_token stop) { Work(stop); }) {}

RasterJobs::~RasterJobs() {
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
}

void RasterJobs::Work(std::stop_token stop) {
    for (;;) {
        std::packaged_task<PixelImage()> task;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

void RasterJobs::Start(const std::string& key, const std::filesystem::path& file, int width, int height,
                       uint64_t frame, uint64_t due) {
    if (Started(key)) return;
    std::packaged_task<PixelImage()> task([file, width, height] { return ImageRasterizer::Rasterize(file, width, height); });
    jobs_.emplace(key, Job{task.get_future(), frame, due});
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

bool RasterJobs::Due(const std::string& key, uint64_t frame) const {
    auto it = jobs_.find(key);
    return it != jobs_.end() && frame >= it->second.due;
}

PixelImage RasterJobs::Wait(const std::string& key) {
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return {};
    PixelImage picture = it->second.picture.get();
    jobs_.erase(it);
    return picture;
}

void RasterJobs::Forget(uint64_t frame) {
    // A dropped job's task still runs on the worker; its picture is freed there.
    std::erase_if(jobs_, [&](const auto& entry) { return frame >= entry.second.startFrame + kFramesKept; });
}

}  // namespace engine
