/*
 * Counts the game's time down and shows it as bar, text and icon. The caller picks what a frame
 * does: Timer runs the clock, ShowPaused changes the icon alone.
 */
#include "game/online/TimeUp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"

using Registry = engine::SingleInstance<TimeUp>;

TimeUp* TimeUp::instance() { return Registry::Get(); }

void TimeUp::Awake() { Registry::Register(this, engine::InstancePolicy::LatestWins); }

void TimeUp::OnDestroy() { Registry::Unregister(this); }

void TimeUp::Timer() {
    // Set before the time is reduced, so the bar shows the start of the tick; a timeMax of zero
    // gives an empty bar.
    if (slider) slider->SetValueWithoutNotify(timeMax > 0 ? timeRemaining / timeMax : 0.f);
    SetIcon(iconTime);
    if (timeRemaining > 0) timeRemaining = std::max(0.f, timeRemaining - static_cast<float>(engine::Time::deltaTime()));
    ShowSeconds();
}

void TimeUp::ShowSeconds() {
    if (!timeText) return;
    // Rounds up: 64.2 seconds show as 1:05, and 0:00 appears only once the time is spent.
    const int seconds = static_cast<int>(std::ceil(timeRemaining));
    const std::string shown = std::to_string(seconds / 60) + (seconds % 60 < 10 ? ":0" : ":") + std::to_string(seconds % 60);
    if (timeText->text != shown) timeText->text = shown;
}

void TimeUp::ShowPaused() { SetIcon(iconTimePause); }

void TimeUp::SetIcon(const std::string& sprite) {
    if (iconSlider && iconSlider->sprite != sprite) iconSlider->sprite = sprite;
}

void TimeUp::WriteState(nlohmann::json& out) const {
    out["timeRemaining"] = timeRemaining;
    out["timeMax"] = timeMax;
}
