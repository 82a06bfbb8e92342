#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The one clock of an Online game: a bar that empties as the time runs, and an icon that shows
// whether the clock runs or stands still. The latest one created is registered.
class TimeUp : public engine::Component {
public:
    float timeRemaining = 0;
    float timeMax = 0;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> iconSlider;
    // The seconds left, as "1:05".
    engine::Ref<engine::Text> timeText;
    std::string iconTime = "UI/Online/clock";
    std::string iconTimePause = "UI/Online/clock_pause";

    static TimeUp* instance();

    // One tick of the running clock.
    void Timer();
    // The clock stands still this frame.
    void ShowPaused();
    bool IsTimeUp() const { return timeRemaining <= 0; }

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "TimeUp"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void SetIcon(const std::string& sprite);
    void ShowSeconds();
};
