#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "game/services/DependencyStatus.h"
#include "game/services/LeaderboardAnswer.h"
#include "game/services/LeaderboardService.h"
#include "game/services/ServiceTask.h"
#include "game/services/ServicesSettings.h"

class AnalyticsUploader;
class GameServicesClient;
class MessagingClient;
class NotificationPermission;
class RemoteConfigClient;
class ServicesConnection;
struct PushMessage;

// Starts the game's online services once, when the game starts, and keeps them for the whole
// run: the remote configuration (the spacing of interstitials, the cross-promoted games), the
// sign-in and the leaderboard, the push messages of the game's topic (only logged), and the
// upload of the analytics events. A duplicate made by a later scene destroys itself. Fills the
// LeaderboardService role that Bridge reaches.
class ServiceControl : public engine::Component, public LeaderboardService {
public:
    static constexpr const char* kAdDuration = "adduration";
    static constexpr const char* kAdInhouse = "ad_inhouse";
    // Bytes of a pushed text that reach the log.
    static constexpr std::size_t kMessageTextLimit = 200;
    static constexpr int kTopEntries = 10;

    explicit ServiceControl(ServicesSettings settings = ServicesSettings::Load());
    ~ServiceControl() override;

    DependencyStatus dependencyStatus = DependencyStatus::Unavailable;
    // The push topic: the application's identifier.
    std::string topic;
    engine::MainThreadQueue ExecuteOnMainThread;

    // The registered instance, else the first one among the loaded scenes' objects.
    static ServiceControl* Instance();

    void FetchData();
    void FetchComplete(const ServiceTask& task);
    void LogIn();
    void OnShowLeaderBoard() override;
    void OnAddScoreToLeaderBorad(std::int64_t score) override;
    void OnLogOut();
    void InitializeMessaging();
    void OnMessageReceived(const PushMessage& message);
    void OnTokenReceived(const std::string& token);
    static bool LogTaskCompletion(const ServiceTask& task, const std::string& operation);

    // The interactive sign-in the leaderboard panel asks for; the board follows when it succeeds.
    void SignInInteractive();
    void SignInCallback(bool success);
    bool IsSignedIn() const;
    // The top entries and the player's rank, for the panel.
    void LoadLeaderboard();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ServiceControl"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ApplyAdDuration(const std::string& value);
    void HandOnCrossAds(const std::string& value);
    void CheckDependencies();
    void LogFetchStatus();
    void OnPermission(bool granted);
    static void LogMessageField(const char* label, const std::string& text);

    ServicesSettings settings_;
    std::unique_ptr<ServicesConnection> connection_;
    std::unique_ptr<RemoteConfigClient> remoteConfig_;
    std::unique_ptr<GameServicesClient> gameServices_;
    std::unique_ptr<MessagingClient> messaging_;
    std::unique_ptr<NotificationPermission> permission_;
    std::unique_ptr<AnalyticsUploader> analytics_;
    bool registered_ = false;
    std::optional<LeaderboardAnswer::Submitted> lastSubmitted_;
};
