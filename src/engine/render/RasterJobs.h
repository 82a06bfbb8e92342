#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/PixelImage.h"

namespace engine {

// Image files rasterised on worker threads, so that a frame does not wait for cairo. A job
// started on frame N is handed over on frame N + kFramesAhead, waited for if it is not done
// by then: when a picture changes depends on frames, never on how busy the machine is, so
// headless frames stay the same from run to run.
class RasterJobs {
public:
    static constexpr uint64_t kFramesAhead = 4;

    ~RasterJobs();

    // Starts rasterising `file` at that size under `key`, unless a job for it is under way.
    void Start(const std::string& key, const std::filesystem::path& file, int width, int height, uint64_t frame);
    bool Started(const std::string& key) const { return jobs_.count(key) > 0; }
    // The picture of a job started kFramesAhead or more frames before `frame`; none before then.
    std::optional<PixelImage> Take(const std::string& key, uint64_t frame);
    // The picture of a job, waited for: for pictures that look the same whenever they arrive.
    PixelImage Wait(const std::string& key);
    // Jobs not taken for a while are dropped (their pictures were not wanted after all).
    void Forget(uint64_t frame);
    size_t size() const { return jobs_.size(); }

private:
    struct Job {
        std::future<PixelImage> picture;
        uint64_t startFrame = 0;
    };
    std::unordered_map<std::string, Job> jobs_;
};

}  // namespace engine
