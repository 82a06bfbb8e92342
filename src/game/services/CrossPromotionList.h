#pragma once
#include <string>

// Where the remote configuration hands the list of cross-promoted games ("ad_inhouse"):
// ZOcrossinstall fills this role through ComponentSlot<CrossPromotionList> and moves the work
// to the main thread itself.
class CrossPromotionList {
public:
    virtual ~CrossPromotionList() = default;
    virtual void InitCrossAds(const std::string& list) = 0;
};
