// doodle-atlas-promo-clips [--out data/Promotions]
// Renders the promotion clips the stand-in services serve (data/Promotions/<id>.mp4) and
// their posters (poster<id>.png), from the game's own chapter scenes.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

extern "C" {
#include <libavutil/log.h>
}

#include "PromotionClip.h"
#include "engine/platform/Resources.h"

int main(int argc, char** argv) {
    CLI::App app{"Renders the promotion clips of data/Promotions"};
    std::filesystem::path out = engine::Resources::DataRoot() / "Promotions";
    app.add_option("--out", out, "folder for the clips and posters");
    CLI11_PARSE(app, argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    std::filesystem::create_directories(out);
    // Promotion 3 plays Cairo's scene, promotion 5 Hanoi's.
    const PromotionClip clips[] = {{3, 2}, {5, 8}};
    int failed = 0;
    for (const PromotionClip& clip : clips) {
        std::string codec;
        if (std::string error = clip.Write(out, &codec); !error.empty()) {
            std::cerr << "promotion " << clip.id << ": " << error << "\n";
            ++failed;
            continue;
        }
        const auto file = out / (std::to_string(clip.id) + ".mp4");
        std::cout << file.string() << " (" << codec << ", " << std::filesystem::file_size(file) << " bytes)\n";
    }
    return failed == 0 ? 0 : 1;
}
