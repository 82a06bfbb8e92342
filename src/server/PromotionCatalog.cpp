/*
 * Holds the promoted games and their videos in memory and describes them in two forms, a JSON list
 * and the game's delimited text. Load must succeed first; the other calls then read what it
 * stored. Both forms build their video addresses through VideoUrl, so they agree.
 */
#include "server/PromotionCatalog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/ServiceConfig.h"

namespace server {

// Nothing is escaped in the delimited text, so a separator inside a field would shift the fields
// after it.
std::string PromotionCatalog::FieldProblem(const std::string& text) {
    if (text.find('-') != std::string::npos) return "contains \"-\", which separates the fields of \"ad_inhouse\"";
    if (text.find(';') != std::string::npos) return "contains \";\", which separates the entries of \"ad_inhouse\"";
    return {};
}

std::string PromotionCatalog::Load(const std::vector<Promotion>& promotions) {
    // Videos are gathered aside and stored only when every file passed, so a failed Load leaves
    // the former list and videos in place.
    std::map<int32_t, std::string> videos;
    for (const Promotion& promotion : promotions) {
        const std::string file = ServiceConfig::ResolveDataPath(promotion.video);
        std::error_code failure;
        const auto size = std::filesystem::file_size(file, failure);
        if (failure) return "promotion " + std::to_string(promotion.id) + ": cannot read the video " + file;
        // The size is checked before reading, so an oversized file never fills memory; exactly
        // kMaxVideoBytes still passes.
        if (size > kMaxVideoBytes)
            return "promotion " + std::to_string(promotion.id) + ": the video " + file + " is larger than 20 MB";
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        videos[promotion.id] = bytes.str();
    }
    promotions_ = promotions;
    videos_ = std::move(videos);
    return {};
}

std::string PromotionCatalog::VideoUrl(const std::string& publicUrl, int32_t id) {
    return publicUrl + "/promotions/" + std::to_string(id) + ".mp4";
}

std::string PromotionCatalog::ListBody(const std::string& publicUrl) const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Promotion& p : promotions_) {
        list.push_back({{"ID", p.id}, {"videoUrl", VideoUrl(publicUrl, p.id)}, {"GameUrl", p.gameUrl}, {"NameGame", p.name}});
    }
    return nlohmann::ordered_json{{"promotions", list}}.dump();
}

std::string PromotionCatalog::AdInhouse(const std::string& publicUrl) const {
    std::string text;
    for (const Promotion& p : promotions_) {
        // The separator goes before each entry but the first, so none trails.
        if (!text.empty()) text += ';';
        text += std::to_string(p.id) + '-' + VideoUrl(publicUrl, p.id) + '-' + p.gameUrl + '-' + p.name;
    }
    return text;
}

const std::string* PromotionCatalog::Video(int32_t id) const {
    const auto found = videos_.find(id);
    // The pointer leads into the map and is valid only until the next successful Load.
    return found == videos_.end() ? nullptr : &found->second;
}

}  // namespace server
