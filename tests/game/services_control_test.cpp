/*
 * Runs ServiceControl against a real ServiceHost in the same process and checks how it treats
 * remote configuration, sign-in, scores and unusable addresses. Backend starts the host and
 * returns settings that point at its port; Start then creates the component with them and pumps
 * frames until the answers are in. Whatever should receive the promotion list must exist before
 * Start. The data directory, GlobalVariable::timerad and the recent log lines are process-wide, so
 * the fixture sets them up before a test, and its destructor puts the first two back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core_test_world.h"
#include "drawing_test_service.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GlobalVariable.h"
#include "game/services/CrossPromotionList.h"
#include "game/services/ServiceControl.h"
#include "server/ServiceConfig.h"
#include "server/ServiceHost.h"

namespace {

namespace fs = std::filesystem;

// Where the remote configuration hands the list of promoted games, as the cross-promotion takes it.
class PromotionListRecord : public engine::Component, public CrossPromotionList {
public:
    std::vector<std::string> lists;
    void Awake() override { ComponentSlot<CrossPromotionList>::Register(this, *this); }
    void OnDestroy() override { ComponentSlot<CrossPromotionList>::Unregister(this); }
    void InitCrossAds(const std::string& list) override { lists.push_back(list); }
};

// ServiceControl in a world of its own against the real backend, run in this process.
class ServiceControlTest : public GameWorldTest {
protected:
    ServiceControlTest() {
        // The process id keeps test processes that run side by side out of one another's folder,
        // and remove_all clears what an earlier run with the same id left.
        folder_ = fs::temp_directory_path() / ("doodle-service-control-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        engine::DataDirectory::SetPath(folder_);
        GlobalVariable::timerad = 30.0f;
        server::ServiceHost::Log()->set_level(spdlog::level::off);
        engine::Log::TakeRecentLines();
    }
    ~ServiceControlTest() override {
        // The component goes first, with a frame to carry out the destruction, while the host it
        // talks to is still running.
        if (control_) engine::Destroy(&control_->gameObject());
        Frame();
        host_.reset();
        GlobalVariable::timerad = 30.0f;
        engine::DataDirectory::SetPath({});
        fs::remove_all(folder_);
    }

    // The backend with this remote configuration, and the game's settings pointing at it.
    ServicesSettings Backend(std::map<std::string, std::string> remoteConfig, int port = 0) {
        // The old host has to be gone before the new one starts, since a test may ask for the same
        // port again.
        host_.reset();
        server::ServiceConfig config;
        config.port = port;
        config.remoteConfig = std::move(remoteConfig);
        host_ = std::make_unique<server::ServiceHost>(config, recognizer::ClassifierLoad{});
        // With port 0 the host picks a free port, and Start returns the one really bound.
        port_ = host_->Start();
        EXPECT_GT(port_, 0);
        ServicesSettings settings;
        settings.servicesUrl = "http://127.0.0.1:" + std::to_string(port_);
        settings.messagesWaitSeconds = 0;
        return settings;
    }

    void Start(const ServicesSettings& settings) {
        control_ = engine::GameObject::Create("ServiceControl")->AddComponent<ServiceControl>(settings);
        Settle();
    }

    // Frames until every request sent has its answer, and a few more for what follows from them.
    void Settle() {
        // The count is fixed and no condition ends the loop early, so a chain of requests that
        // needs more than ten rounds would be seen unfinished.
        for (int i = 0; i < 10; ++i) {
            Frame();
            ScriptedRecognitionService::DeliverPendingAnswers();
        }
    }

    static bool Logged(const std::string& text) {
        // Taking the lines also empties the log, so a second question about the same earlier text
        // is answered with false.
        for (const auto& line : engine::Log::TakeRecentLines()) {
            if (line.text == text) return true;
        }
        return false;
    }

    fs::path folder_;
    std::unique_ptr<server::ServiceHost> host_;
    int port_ = 0;
    ServiceControl* control_ = nullptr;
};

TEST_F(ServiceControlTest, TheListOfPromotedGamesIsHandedOnAsFetched) {
    auto* record = engine::GameObject::Create("Promotions")->AddComponent<PromotionListRecord>();
    // The store host contains a hyphen, which also separates the fields; the text must still
    // arrive unchanged, because this stage passes it on without splitting it.
    const std::string list = "3-http://127.0.0.1:8080/promotions/3.mp4-https://doodle-atlas.example.org/sky-Sky";
    Start(Backend({{"adduration", "45"}, {"ad_inhouse", list}}));
    EXPECT_EQ(GlobalVariable::timerad.load(), 45.0f);
    ASSERT_EQ(record->lists.size(), 1u);
    EXPECT_EQ(record->lists[0], list);
}

TEST_F(ServiceControlTest, AnEmptyListStartsNoCrossPromotion) {
    auto* record = engine::GameObject::Create("Promotions")->AddComponent<PromotionListRecord>();
    // No ad_inhouse value is configured, and InitCrossAds must then not be called at all, not even
    // with an empty text.
    Start(Backend({{"adduration", "60"}}));
    EXPECT_EQ(GlobalVariable::timerad.load(), 60.0f);
    EXPECT_TRUE(record->lists.empty());
}

TEST_F(ServiceControlTest, ASecondServiceControlGivesWayToTheFirst) {
    Start(Backend({}));
    engine::Ref<engine::GameObject> second(
        &engine::GameObject::Create("ServiceControl")->AddComponent<ServiceControl>(ServicesSettings{})->gameObject());
    Frame();
    EXPECT_EQ(ServiceControl::Instance(), control_);
    EXPECT_FALSE(second);
}

TEST_F(ServiceControlTest, SignedOutAScoreIsDroppedAndNotSentLater) {
    Start(Backend({}));
    ASSERT_TRUE(control_->IsSignedIn());
    control_->OnLogOut();
    engine::Log::TakeRecentLines();
    control_->OnAddScoreToLeaderBorad(12);
    EXPECT_TRUE(Logged("Leaderboard: not signed in; the score 12 is not reported"));
    control_->LogIn();
    Settle();
    nlohmann::json state;
    control_->WriteState(state);
    EXPECT_EQ(state["signedIn"], true);
    // Had the score 12 been kept and sent after the new sign-in, a rank would stand here in place
    // of 0.
    EXPECT_EQ(state["lastRank"], 0);
}

TEST_F(ServiceControlTest, ATokenTheBackendNoLongerKnowsSignsOutAndTheNextSignInMakesANewAccount) {
    Start(Backend({}));
    ASSERT_TRUE(control_->IsSignedIn());
    nlohmann::json before;
    control_->WriteState(before);
    // The backend starts again with none of its installs.
    Backend({}, port_);
    // The control still holds the token of the host that is gone; reporting a score is what brings
    // the rejection to light.
    control_->OnAddScoreToLeaderBorad(5);
    Settle();
    EXPECT_FALSE(control_->IsSignedIn());
    control_->LogIn();
    Settle();
    ASSERT_TRUE(control_->IsSignedIn());
    nlohmann::json after;
    control_->WriteState(after);
    EXPECT_NE(after["installId"], before["installId"]);
    control_->OnAddScoreToLeaderBorad(5);
    Settle();
    control_->WriteState(after);
    // The new host knows no other scores, so the first one reported takes rank 1.
    EXPECT_EQ(after["lastRank"], 1);
}

TEST_F(ServiceControlTest, NoBackendAddressTurnsTheServicesOff) {
    ServicesSettings settings;
    settings.servicesUrl = "";
    Start(settings);
    EXPECT_EQ(control_->dependencyStatus, DependencyStatus::UnavailableDisabled);
    ServicesSettings invalid;
    invalid.servicesUrl = "file:///etc/passwd";
    // The first control must be destroyed, and a frame run, before the next Start; otherwise the
    // new one would give way to it.
    engine::Destroy(&control_->gameObject());
    Frame();
    Start(invalid);
    EXPECT_EQ(control_->dependencyStatus, DependencyStatus::UnavailableInvalid);
    // No remote configuration was fetched, so the 30 seconds set by the fixture still stand.
    EXPECT_EQ(GlobalVariable::timerad.load(), 30.0f);
}

}  // namespace
