#pragma once
#include <cstdint>

// The leaderboard as Bridge reaches it (ServiceControl fills this role through
// ComponentSlot<LeaderboardService>).
class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;
    virtual void OnShowLeaderBoard() = 0;
    virtual void OnAddScoreToLeaderBorad(std::int64_t score) = 0;
};
