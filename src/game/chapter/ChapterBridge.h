#pragma once
#include <string>

// The services facade as the chapter screen reaches it: the level-start report and the banner
// (Bridge fills this role through ComponentSlot<ChapterBridge>).
class ChapterBridge {
public:
    virtual ~ChapterBridge() = default;
    // Reports "lv_loaded" with the level number the player sees.
    virtual void LoadLevelEvent(const std::string& level) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};
