#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelImage.h"

namespace engine {

// Pictures made on worker threads ahead of their first use (image files rasterised by cairo,
// rounded panels' corners, labels), so that the frame that first shows them does not wait for them, or
// waits only for what is left. A few long-lived workers: the pictures a panel asks for at once
// are made side by side; a thread per job would give each picture's memory an allocator arena
// of its own, and the process would keep growing.
class RasterJobs {
public:
    RasterJobs();
    ~RasterJobs();
    RasterJobs(const RasterJobs&) = delete;
    RasterJobs& operator=(const RasterJobs&) = delete;

    // Starts rasterising `file` at that size under `key`, unless a job for it is under way.
    // Its picture is taken from frame `due` on (a job made ahead is due at once).
    void Start(const std::string& key, const std::filesystem::path& file, int width, int height, uint64_t frame,
               uint64_t due);
    // The same for a picture made by `make` (which must not touch the renderer).
    void Start(const std::string& key, std::function<PixelImage()> make, uint64_t frame, uint64_t due);
    bool Started(const std::string& key) const { return jobs_.count(key) > 0; }
    // Whether a job's picture is to be taken by `frame`: always the same frame, however fast
    // the workers were, so that what a frame shows does not depend on the machine's load.
    bool Due(const std::string& key, uint64_t frame) const;
    // The picture of a job; one no worker has begun yet is made here, rather than waited for.
    PixelImage Wait(const std::string& key);
    // A job whose picture is no longer wanted (the size it was for has gone).
    void Drop(const std::string& key) { jobs_.erase(key); }
    // Jobs not taken for a while are dropped (their pictures were not wanted after all).
    void Forget(uint64_t frame);
    size_t size() const { return jobs_.size(); }

private:
    struct Job {
        std::future<PixelImage> picture;
        uint64_t id = 0;
        uint64_t startFrame = 0;
        uint64_t due = 0;
    };
    struct Queued {
        uint64_t id = 0;
        std::packaged_task<PixelImage()> task;
    };
    void Work(std::stop_token stop);

    std::unordered_map<std::string, Job> jobs_;
    uint64_t nextId_ = 1;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Queued> queue_;
    std::vector<std::jthread> workers_;  // last: they start after, and stop before, the queue they read
};

}  // namespace engine
