#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <unordered_map>

#include "engine/render/PixelImage.h"

namespace engine {

// Image files rasterised on worker threads ahead of their first use, so that the frame that
// first shows them does not wait for cairo (or waits only for what is left of the job).
class RasterJobs {
public:
    ~RasterJobs();

    // Starts rasterising `file` at that size under `key`, unless a job for it is under way.
    void Start(const std::string& key, const std::filesystem::path& file, int width, int height, uint64_t frame);
    bool Started(const std::string& key) const { return jobs_.count(key) > 0; }
    // The picture of a job, waited for if it is not done yet.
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
