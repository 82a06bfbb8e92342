#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/GiftPanelHost.h"

class FadeScene5;
class PopupWinCoin;
class Users;

// The result screen of an Online game, "GameOver": ranks the four entries, pays the player's
// place into the profile (saved at once), flies the coins and experience into their counters,
// fills the experience bar with its level-up gift, offers the surprise box in the game that
// brings the count to timeOfSupriseBox, and leads back to the menu. It opens the reward panels
// of Online mode (GiftPanelHost).
class GameOverController : public engine::Component, public GiftPanelHost {
public:
    // The player's place in the ranking and what it pays, in coins and in experience alike.
    struct Pay {
        std::size_t place = 0;
        std::int64_t amount = 0;
    };
    static constexpr std::size_t kRankedPlaces = 4;
    // The coins video pays this many times the game's coins in all.
    static constexpr std::int64_t kVideoCoinFactor = 4;
    // The shared confetti, a moment after the screen opens.
    static constexpr int kConfettiEffect = 3;
    static constexpr double kConfettiDelay = 0.1;

    // Per table row, first place first.
    std::vector<engine::Ref<engine::GameObject>> nenPlayer;
    std::vector<engine::Ref<engine::Image>> listFlag;
    std::vector<engine::Ref<engine::Text>> listName;
    std::vector<engine::Ref<engine::Text>> listScore;
    engine::Ref<engine::Slider> exp;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> coinEarned;
    // "Results", or "You won!" when the player came first.
    engine::Ref<engine::GameObject> titleResults, titleWon;
    FadeScene5* fadeScene5 = nullptr;
    std::string youEarnedTerms = "GAMEOVER_YOU_EARNED";
    std::string levelTerms = "GAMEOVER_LEVEL";

    // The Online game count at which the surprise box is offered (once in a profile's life).
    std::int32_t timeOfSupriseBox = 3;
    std::int32_t numberOfPlays = 0;
    // The surprise box has not yet given way to the experience bar.
    bool checkPanelSB = true;
    // Experience left after a level-up, where the bar goes once the level-up panel has closed.
    std::int64_t valueLevelUp = 0;
    bool checkUpValueAfterLevelUp = false;

    engine::Ref<engine::GameObject> parentCreatePanel;
    std::shared_ptr<const engine::Template> panelSupriseBox, panelLevelUp;
    engine::Ref<engine::GameObject> panelSupriseBoxClone, panelLevelUpClone;
    engine::Ref<engine::GameObject> particleLevelUp;

    // The counters the earned coins and experience fly into, and the coins video's button.
    engine::Ref<PopupWinCoin> coinCounter;
    engine::Ref<engine::GameObject> coinFlyTarget, experienceFlyTarget;
    engine::Ref<engine::GameObject> coinX4Button;
    engine::MainThreadQueue ExecuteOnMainThread;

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
    // The experience bar from the experience before the game: up to the new experience, or
    // full, then the level-up and its gift.
    void TweenLevelUp();
    // The coins video: the game's coins again three times over, once.
    void OnCoinX4Click();
    // The scene's button and Escape: the curtain closes, the game's result goes, the profile
    // is saved and the menu opens.
    void BackToMenu();

    std::optional<Pay> paid() const { return paid_; }
    bool doneLevelUp() const { return doneLevelUp_; }
    bool supriseBoxOffered() const { return boxOffered_; }

    // GiftPanelHost.
    engine::GameObject* PanelLevelUpClone() override { return panelLevelUpClone.get(); }
    engine::GameObject* PanelSupriseBoxClone() override { return panelSupriseBoxClone.get(); }
    void HidePanelLevelUp() override;
    void HidePanelSupriseBox() override;
    void PlayLevelUpParticleAt(engine::Vec3 position) override;
    void HideLevelUpParticle() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GameOverController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ShowTable(const std::vector<std::shared_ptr<Users>>& ranked);
    void PayPlayer(const Pay& pay);
    void ShowCoinEarned(std::int64_t amount);
    void ShowLevel(std::int32_t shownLevel);
    void FlyEarnings();
    void AfterEarningsLanded();
    void BarFull();
    void OpenPanel(const std::shared_ptr<const engine::Template>& recipe, engine::Ref<engine::GameObject>& copy);
    void ClosePanel(engine::Ref<engine::GameObject>& copy);
    void GrantCoinVideo();

    bool registered_ = false;
    bool leaving_ = false;
    bool doneLevelUp_ = false;
    bool boxOffered_ = false;
    bool levelUpPanelMade_ = false;
    bool barAfterLevelUp_ = false;
    bool coinVideoTaken_ = false;
    std::optional<Pay> paid_;
    float barBefore_ = 0;
    std::int64_t coinsBefore_ = 0;
    std::int32_t levelBefore_ = 0;
};
