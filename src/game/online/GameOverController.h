#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class FadeScene5;
class Users;

// The result screen of an Online game, "GameOver": ranks the four entries, pays the player's
// place into the profile, fills the experience bar and leads back to the menu.
class GameOverController : public engine::Component {
public:
    // The player's place in the ranking and what it pays, in coins and in experience alike.
    struct Pay {
        std::size_t place = 0;
        std::int64_t amount = 0;
    };
    static constexpr std::size_t kRankedPlaces = 4;

    // Per table row, first place first.
    std::vector<engine::Ref<engine::GameObject>> nenPlayer;
    std::vector<engine::Ref<engine::Image>> listFlag;
    std::vector<engine::Ref<engine::Text>> listName;
    std::vector<engine::Ref<engine::Text>> listScore;
    engine::Ref<engine::Slider> exp;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> coinEarned;
    FadeScene5* fadeScene5 = nullptr;
    std::string youEarnedTerms = "GAMEOVER_YOU_EARNED";
    std::string levelTerms = "GAMEOVER_LEVEL";

    static GameOverController* instance();

    // Highest score first; an entry keeps its place before a later one with the same score.
    static void Rank(std::vector<std::shared_ptr<Users>>& entries);
    // The bonus of a place: 25, 20, 15, 10.
    static std::int64_t PlaceBonus(std::size_t place);
    // The pay of the player's own entry among ranked entries; none without four entries or
    // without the player among the first four.
    static std::optional<Pay> PlayerPay(const std::vector<std::shared_ptr<Users>>& ranked);

    // Ranks the game's entries, fills the table and pays the player once.
    void LoadDataGamePlay();
    // The scene's button and Escape: the curtain closes, the game's result goes, the profile
    // is saved and the menu opens.
    void BackToMenu();

    std::optional<Pay> paid() const { return paid_; }
    bool doneLevelUp() const { return doneLevelUp_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GameOverController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ShowTable(const std::vector<std::shared_ptr<Users>>& ranked);
    void PayPlayer(const Pay& pay);
    void TweenLevelUp();
    void ShowLevel();

    bool registered_ = false;
    bool leaving_ = false;
    bool doneLevelUp_ = false;
    std::optional<Pay> paid_;
    float barBefore_ = 0;
};
