#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"
#include "game/services/LeaderboardAnswer.h"
#include "game/ui/AnimatedPanel.h"

class FlagResources;

// The world leaderboard of Online mode on the menu: the top entries with their flags, names and
// scores, and the player's own rank; or, while the player is signed out, the sign-in step
// (sign in, or leave). It shows what the backend answered, a notice while it loads and when it
// cannot be reached. Closed by its button or Escape. ServiceControl fills it.
class PanelLeaderboard : public AnimatedPanel {
public:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> rank, name, score;
        engine::Ref<engine::Image> flag;
    };

    engine::Ref<engine::GameObject> signInView, boardView;
    // The sign-in step's message: the question, "signing in", or the failure.
    engine::Ref<engine::Localize> signInMessage;
    engine::Ref<engine::GameObject> signInButton;
    // Shown over the rows while they load, when the backend cannot be reached, or with no scores.
    engine::Ref<engine::Localize> boardStatus;
    std::vector<Row> rows;
    engine::Ref<engine::Text> myRank;

    // Makes this the panel that ServiceControl fills.
    void FillLeaderboardRole();

    void OpenSignIn();
    void ShowSigningIn();
    void ShowSignInFailed();
    void OpenBoard();
    void ShowTop(const std::optional<LeaderboardAnswer::Top>& top);
    void ShowRank(const std::optional<LeaderboardAnswer::Rank>& rank);
    // The sign-in step's button.
    void OnSignInClick();
    void OnClose();

    void LateUpdate() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PanelLeaderboard"; }
    void WriteState(nlohmann::json& out) const override;

protected:
    void OnEscape() override { OnClose(); }

private:
    void Open();
    void ShowView(bool board);
    void ShowStatus(const std::string& term);
    void FillRow(Row& row, const LeaderboardAnswer::Entry& entry);
    void WriteRank();

    std::shared_ptr<const FlagResources> flags_;
    std::optional<LeaderboardAnswer::Rank> rank_;
    std::size_t entriesShown_ = 0;
    std::uint64_t rankLanguage_ = 0;
    bool signingIn_ = false;
};
