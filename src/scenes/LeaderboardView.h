#pragma once

namespace engine {
class Transform;
}  // namespace engine
class PanelLeaderboard;

namespace scenes {

// The menu's leaderboard panel, built hidden on a canvas: the top entries with flags, the
// player's rank and the sign-in step, on the card of the menu's panels.
class LeaderboardView {
public:
    // Registers itself as the panel that ServiceControl fills.
    static PanelLeaderboard* BuildLeaderboard(engine::Transform& canvas);
};

}  // namespace scenes
