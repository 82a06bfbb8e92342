#include "engine/render/RasterJobs.h"

#include <malloc.h>

#include <algorithm>

#include "engine/render/ImageRasterizer.h"

namespace engine {

namespace {
// A job untaken this many frames after it started is dropped (its picture was not wanted).
constexpr uint64_t kFramesKept = 300;
// Workers beside the main thread, which makes a job itself when it needs one nobody has begun.
constexpr unsigned kMostWorkers = 3;

unsigned WorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
}
}  // namespace

RasterJobs::RasterJobs() {
    const unsigned count = WorkerCount();
    workers_.reserve(count);
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

RasterJobs::~RasterJobs() {
    for (std::jthread& worker : workers_) worker.request_stop();
    wake_.notify_all();
    workers_.clear();  // joins them
}

void RasterJobs::Work(std::stop_token stop) {
    for (;;) {
        std::packaged_task<PixelImage()> task;
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            task = std::move(queue_.front().task);
            queue_.pop_front();
            last = queue_.empty();
        }
        task();
        // librsvg and cairo leave each worker's allocator arena with the free memory of a parse:
        // given back once the queue is done, it does not add up, arena by arena.
        if (last) malloc_trim(0);
    }
}

void RasterJobs::Start(const std::string& key, const std::filesystem::path& file, int width, int height,
                       uint64_t frame, uint64_t due) {
    if (Started(key)) return;
    Start(key, [file, width, height] { return ImageRasterizer::Rasterize(file, width, height); }, frame, due);
}

void RasterJobs::Start(const std::string& key, std::function<PixelImage()> make, uint64_t frame, uint64_t due) {
    if (Started(key)) return;
    std::packaged_task<PixelImage()> task(std::move(make));
    const uint64_t id = nextId_++;
    jobs_.emplace(key, Job{task.get_future(), id, frame, due});
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, std::move(task)});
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
    std::packaged_task<PixelImage()> unbegun;
    {
        std::lock_guard lock(mutex_);
        auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.id == it->second.id; });
        if (queued != queue_.end()) {
            unbegun = std::move(queued->task);
            queue_.erase(queued);
        }
    }
    if (unbegun.valid()) unbegun();
    PixelImage picture = it->second.picture.get();
    jobs_.erase(it);
    return picture;
}

void RasterJobs::Forget(uint64_t frame) {
    // A dropped job's task still runs on a worker; its picture is freed there.
    std::erase_if(jobs_, [&](const auto& entry) { return frame >= entry.second.startFrame + kFramesKept; });
}

}  // namespace engine
