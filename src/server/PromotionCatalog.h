#pragma once

#include <map>
#include <string>
#include <vector>

#include "server/Promotion.h"

namespace server {

// The promoted games with their videos, read once at start:
//   GET /promotions           {"promotions": [{"ID": 3, "videoUrl": ..., "GameUrl": ..., "NameGame": ...}]}
//   GET /promotions/<id>.mp4  the video
// and the same list as the game's remote value "ad_inhouse" (`ID-videoUrl-GameUrl-NameGame`
// entries separated by ";"). Video addresses lie under the services' public address.
class PromotionCatalog {
public:
    // A promotion video is a short clip; a file larger than this is refused at start.
    static constexpr size_t kMaxVideoBytes = 20 * 1024 * 1024;

    // Empty on success, else why the promotions cannot be served (a file missing or too large).
    std::string Load(const std::vector<Promotion>& promotions);
    bool empty() const { return promotions_.empty(); }

    std::string ListBody(const std::string& publicUrl) const;
    std::string AdInhouse(const std::string& publicUrl) const;
    // The video of a promotion; none for an unknown id.
    const std::string* Video(int32_t id) const;

    static std::string VideoUrl(const std::string& publicUrl, int32_t id);
    // Why a text cannot stand in an "ad_inhouse" field ("-" and ";" separate them); empty when it can.
    static std::string FieldProblem(const std::string& text);

private:
    std::vector<Promotion> promotions_;
    std::map<int32_t, std::string> videos_;
};

}  // namespace server
