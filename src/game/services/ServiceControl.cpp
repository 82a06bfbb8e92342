/*
 * Ties the game to its backend services: remote configuration, push messages, sign-in with the
 * leaderboard, and the upload of analytics. Awake claims the single instance and builds the
 * clients on one shared connection; Start sends off the fetch, the dependency check and a first
 * sign-in; Update runs queued work and ticks messaging and analytics. Callbacks that may run
 * later, such as the fetch's, hold a Ref and do nothing once the component is gone. A duplicate
 * never sets registered_, which keeps Start, Update and OnDestroy away from clients it does not
 * have.
 */
#include "game/services/ServiceControl.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogText.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GlobalVariable.h"
#include "game/economy/PenManager.h"
#include "game/online/GetCountryCode.h"
#include "game/online/UsersController.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/CrossPromotionList.h"
#include "game/services/GameServicesClient.h"
#include "game/services/MessagingClient.h"
#include "game/services/NotificationPermission.h"
#include "game/services/PanelLeaderboard.h"
#include "game/services/PushMessage.h"
#include "game/services/RemoteConfigAnswer.h"
#include "game/services/RemoteConfigClient.h"
#include "game/services/ServicesAccount.h"
#include "game/services/ServicesConnection.h"

using engine::InstancePolicy;
using engine::Log;
using engine::SingleInstance;

namespace {

constexpr std::size_t kDataKeyLimit = 64;

constexpr const char* kNamelessPlayer = "Player";

// The name the Online game showed for the player, else the profile's.
std::string PlayerName() {
    // The online user's name wins over the profile's, and kNamelessPlayer stands in when both are
    // empty or absent, so the result is never empty.
    std::string name;
    if (UsersController* users = UsersController::instance(); users && users->player) name = users->player->nameUser;
    PenManager* pens = PenManager::instance();
    if (name.empty() && pens && pens->dataOfUser) name = pens->dataOfUser->name;
    return name.empty() ? kNamelessPlayer : name;
}

}  // namespace

// The application's id is also the push topic. Members are initialized in the order of their
// declaration, so topic has to be declared before settings_, or it would be read from settings
// already moved from.
ServiceControl::ServiceControl(ServicesSettings settings) : topic(settings.appId), settings_(std::move(settings)) {}

// Defined here because deleting the clients held by unique_ptr needs their complete types, which
// the includes above bring in.
ServiceControl::~ServiceControl() = default;

// A caller may come before this component's Awake has run: the world is then searched and the find
// registered. Returns null when there is no current world or no such component in it, so callers
// have to check.
ServiceControl* ServiceControl::Instance() {
    if (ServiceControl* registered = SingleInstance<ServiceControl>::Get()) return registered;
    engine::World* world = engine::World::Current();
    ServiceControl* found = world ? world->FindObjectOfType<ServiceControl>() : nullptr;
    if (found) SingleInstance<ServiceControl>::Register(found, InstancePolicy::FirstWins);
    return found;
}

void ServiceControl::Awake() {
    // A duplicate leaves here with registered_ still false and no clients built.
    if (!SingleInstance<ServiceControl>::Register(this, InstancePolicy::DestroyDuplicate)) return;
    registered_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    ComponentSlot<LeaderboardService>::Register(this, *this);
    const std::filesystem::path data = engine::DataDirectory::Path();
    // Comes first, because the clients below are handed a reference to this connection.
    connection_ = std::make_unique<ServicesConnection>(settings_.servicesUrl);
    remoteConfig_ = std::make_unique<RemoteConfigClient>(*connection_, settings_.appId);
    gameServices_ = std::make_unique<GameServicesClient>(*connection_, data / ServicesAccount::kFileName);
    messaging_ = std::make_unique<MessagingClient>(*connection_, settings_.messagesWaitSeconds);
    permission_ = std::make_unique<NotificationPermission>(settings_.notificationsAllowed);
    analytics_ = std::make_unique<AnalyticsUploader>(*connection_, AnalyticsClient::File(),
                                                     data / AnalyticsUploader::kPositionFileName,
                                                     [this] { gameServices_->SignOut(); });
}

void ServiceControl::Start() {
    if (!registered_) return;
    FetchData();
    CheckDependencies();
    Log::Info("Game services: configured with the default settings, debug log on, activated");
    LogIn();
}

void ServiceControl::Update() {
    // Queued answers are handled before the ticks, so what they change at once already counts in
    // this frame.
    ExecuteOnMainThread.Drain();
    if (!registered_) return;
    const double now = engine::Time::unscaledTime();
    messaging_->Tick(now);
    // The token is read anew each frame, so a sign-in or sign-out reaches the uploader with the
    // next tick.
    analytics_->Tick(now, gameServices_->token());
}

void ServiceControl::OnDestroy() {
    // A duplicate has no messaging client and took neither the slot nor the instance, so it has
    // nothing to give back.
    if (!registered_) return;
    // The listeners go with the component.
    messaging_->onMessageReceived = nullptr;
    messaging_->onTokenReceived = nullptr;
    ComponentSlot<LeaderboardService>::Unregister(this);
    SingleInstance<ServiceControl>::Unregister(this);
}

// ---- Remote configuration ----

void ServiceControl::FetchData() {
    // Empty defaults mean "not configured": both keys are present in Values even if the backend
    // sends neither, and ApplyAdDuration and HandOnCrossAds return at once on an empty text.
    remoteConfig_->SetDefaults({{kAdDuration, ""}, {kAdInhouse, ""}});
    Log::Info("Fetching data...");
    engine::Ref<ServiceControl> self(this);
    remoteConfig_->FetchAsync([self](ServiceTask task) {
        if (ServiceControl* control = self.get()) control->FetchComplete(task);
    });
}

// Logs how the task ended, then turns to the client's own status, which is what tells a throttled
// fetch from another failure: both arrive here as Faulted.
void ServiceControl::FetchComplete(const ServiceTask& task) {
    switch (task.end) {
        case ServiceTask::End::Canceled: Log::Info("Fetch canceled."); break;
        case ServiceTask::End::Faulted:
            Log::Warning("Fetch encountered an error.");
            for (const auto& error : task.errors) Log::Warning("Fetch error: {}", error.text);
            break;
        case ServiceTask::End::Completed: Log::Info("Fetch completed successfully!"); break;
    }
    LogFetchStatus();
}

// Does more than log: after a successful fetch it also activates the values and applies the two
// keys the game knows.
void ServiceControl::LogFetchStatus() {
    switch (remoteConfig_->lastFetchStatus()) {
        case RemoteConfigClient::LastFetchStatus::Success:
            // Has to come before Values, which would otherwise still give the defaults or the
            // values activated earlier.
            remoteConfig_->ActivateFetched();
            for (const auto& [key, value] : remoteConfig_->Values()) {
                if (key == kAdDuration) ApplyAdDuration(value);
                if (key == kAdInhouse) HandOnCrossAds(value);
            }
            break;
        case RemoteConfigClient::LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        case RemoteConfigClient::LastFetchStatus::Throttled:
            Log::Warning("Fetch throttled until {}", remoteConfig_->throttledUntil());
            break;
        case RemoteConfigClient::LastFetchStatus::Failure: Log::Warning("Fetch failed for unknown reason"); break;
        case RemoteConfigClient::LastFetchStatus::NoFetchYet: Log::Info("default roi"); break;
    }
}

void ServiceControl::ApplyAdDuration(const std::string& value) {
    if (value.empty()) return;
    // 0 or a negative spacing would show interstitials back to back.
    if (const auto seconds = RemoteConfigAnswer::AdDurationSeconds(value)) {
        // "45" sets the spacing to 45 seconds; "0", "3601" and "45s" give no number and end at the
        // warning below, with the spacing unchanged.
        GlobalVariable::timerad = static_cast<float>(*seconds);
        Log::Info("Interstitial spacing: {} s", *seconds);
        return;
    }
    Log::Warning("adduration \"{}\" is not a whole number of seconds within {}..{}; the spacing stays {} s",
                 engine::LogText::Printable(value, kDataKeyLimit), RemoteConfigAnswer::kMinAdDuration,
                 RemoteConfigAnswer::kMaxAdDuration,
                 GlobalVariable::timerad.load());
}

// The text is passed on as it came, without a check of its form here. If no cross-promotion list
// is registered at this moment, the value is dropped and not kept for one that registers later.
void ServiceControl::HandOnCrossAds(const std::string& value) {
    if (value.empty()) return;
    if (auto* promotion = ComponentSlot<CrossPromotionList>::Get()) {
        promotion->InitCrossAds(value);
        return;
    }
    Log::Info("Cross-promotion list not handed on: no cross-promotion in this game");
}

// ---- Dependencies and messaging ----

void ServiceControl::CheckDependencies() {
    // The platform answers on a later frame.
    const DependencyStatus status = ::CheckDependencies(settings_.servicesUrl);
    engine::Ref<ServiceControl> self(this);
    ExecuteOnMainThread.Enqueue([self, status] {
        ServiceControl* control = self.get();
        if (!control) return;
        control->dependencyStatus = status;
        // Only messaging depends on this status; the configuration fetch and the first sign-in are
        // started by Start whatever the answer is.
        if (status == DependencyStatus::Available) {
            control->InitializeMessaging();
        } else {
            Log::Error("Could not resolve all service dependencies: {}", DependencyStatusName(status));
        }
    });
}

void ServiceControl::InitializeMessaging() {
    // Registration is left to the Subscribe call in OnPermission, so that it does not happen
    // before the player has answered.
    messaging_->autoInitEnabled = false;
    // The listeners are set before anything subscribes, so no token or message can arrive without
    // one. They hold a plain `this`, which is why OnDestroy clears them.
    messaging_->onMessageReceived = [this](const PushMessage& message) { OnMessageReceived(message); };
    messaging_->onTokenReceived = [this](const std::string& token) { OnTokenReceived(token); };
    // The player is asked before the device subscribes to anything.
    engine::Ref<ServiceControl> self(this);
    permission_->Request(ExecuteOnMainThread, [self](bool granted) {
        if (ServiceControl* control = self.get()) control->OnPermission(granted);
    });
}

void ServiceControl::OnPermission(bool granted) {
    // The answer is wrapped as a task so that it is logged like the subscription's; a refusal
    // reads "Error.PermissionDenied: notifications not allowed".
    LogTaskCompletion(granted ? ServiceTask::Completed() : ServiceTask::Faulted("notifications not allowed", "PermissionDenied"),
                      "RequestPermissionAsync");
    if (!granted) {
        Log::Info("Messaging not started: notifications are not allowed");
        return;
    }
    engine::Ref<ServiceControl> self(this);
    // The install id serves as the device's registration, the text that MessagingClient hands to
    // onTokenReceived.
    messaging_->Subscribe(topic, gameServices_->installId(), [self](ServiceTask task) {
        if (self) LogTaskCompletion(task, "SubscribeAsync");
    });
    Log::Info("Messaging initialized");
}

void ServiceControl::LogMessageField(const char* label, const std::string& text) {
    Log::Info("{}{}", label, engine::LogText::Printable(text, kMessageTextLimit));
}

void ServiceControl::OnMessageReceived(const PushMessage& message) {
    Log::Info("Received a new message");
    // Either part is enough for a notification, so a message with only a title also logs an empty
    // body line.
    if (message.HasNotification()) {
        LogMessageField("title: ", message.title.value_or(""));
        LogMessageField("body: ", message.body.value_or(""));
    }
    if (!message.from.empty()) LogMessageField("from: ", message.from);
    if (!message.link.empty()) LogMessageField("link: ", message.link);
    if (message.data.empty()) return;
    Log::Info("data:");
    for (const auto& [key, value] : message.data) {
        Log::Info("  {}: {}", engine::LogText::Printable(key, kDataKeyLimit), engine::LogText::Printable(value, kMessageTextLimit));
    }
}

void ServiceControl::OnTokenReceived(const std::string&) {
    // The token itself is a secret of the device: never logged.
    Log::Info("Received Registration Token");
}

// Returns true only for a completed task. A faulted one logs each of its errors, with "Error." and
// the code name in front when there is one.
bool ServiceControl::LogTaskCompletion(const ServiceTask& task, const std::string& operation) {
    switch (task.end) {
        case ServiceTask::End::Canceled: Log::Info("{} canceled.", operation); return false;
        case ServiceTask::End::Faulted:
            Log::Warning("{} encounted an error.", operation);
            for (const auto& error : task.errors) {
                if (error.codeName.empty()) Log::Warning("{}", error.text);
                else Log::Warning("Error.{}: {}", error.codeName, error.text);
            }
            return false;
        case ServiceTask::End::Completed: Log::Info("{} completed", operation); return true;
    }
    // Reached only with a value outside the cases above; the function would otherwise end without
    // returning anything.
    return false;
}

// ---- Sign-in and the leaderboard ----

bool ServiceControl::IsSignedIn() const { return gameServices_ && gameServices_->IsSignedIn(); }

// The sign-in made at start only logs its result; unlike SignInInteractive, it leaves the
// leaderboard panel alone.
void ServiceControl::LogIn() {
    engine::Ref<ServiceControl> self(this);
    gameServices_->SignIn([self](bool success) {
        if (!self) return;
        Log::Info("{}", success ? "Login Sucess" : "Login failed");
    });
}

void ServiceControl::OnLogOut() {
    gameServices_->SignOut();
    Log::Info("Logged out");
}

void ServiceControl::OnShowLeaderBoard() {
    try {
        PanelLeaderboard* panel = ComponentSlot<PanelLeaderboard>::Get();
        // A signed-out player gets the sign-in step and no request is sent; the board is loaded
        // from SignInCallback once signing in has worked.
        if (!IsSignedIn()) {
            if (panel) panel->OpenSignIn();
            return;
        }
        // Opening comes before loading, because OpenBoard clears the rows and the rank and would
        // wipe answers already shown.
        if (panel) panel->OpenBoard();
        LoadLeaderboard();
    } catch (const std::exception& error) {
        Log::Warning("Leaderboard not shown: {}", error.what());
    }
}

void ServiceControl::SignInInteractive() {
    // Shown before the request, so that even an answer that comes at once replaces this notice and
    // is not covered by it.
    if (PanelLeaderboard* panel = ComponentSlot<PanelLeaderboard>::Get()) panel->ShowSigningIn();
    engine::Ref<ServiceControl> self(this);
    gameServices_->SignIn([self](bool success) {
        if (ServiceControl* control = self.get()) control->SignInCallback(success);
    });
}

void ServiceControl::SignInCallback(bool success) {
    Log::Info("{}", success ? "Login Sucess" : "Login failed");
    // Looked up again here, since the panel that started the sign-in may have been destroyed while
    // it ran.
    PanelLeaderboard* panel = ComponentSlot<PanelLeaderboard>::Get();
    if (!success) {
        if (panel) panel->ShowSignInFailed();
        return;
    }
    if (panel) panel->OpenBoard();
    LoadLeaderboard();
}

// Sends two independent requests, so the top entries and the player's rank may arrive in either
// order. Each callback looks the panel up when it runs and drops the answer if none is registered.
void ServiceControl::LoadLeaderboard() {
    gameServices_->LoadTop(settings_.leaderboardId, kTopEntries, [](std::optional<LeaderboardAnswer::Top> top) {
        if (PanelLeaderboard* panel = ComponentSlot<PanelLeaderboard>::Get()) panel->ShowTop(top);
    });
    gameServices_->LoadMine(settings_.leaderboardId, [](std::optional<LeaderboardAnswer::Rank> rank) {
        if (PanelLeaderboard* panel = ComponentSlot<PanelLeaderboard>::Get()) panel->ShowRank(rank);
    });
}

void ServiceControl::OnAddScoreToLeaderBorad(std::int64_t score) {
    try {
        if (!IsSignedIn()) {
            // Not kept for later.
            Log::Info("Leaderboard: not signed in; the score {} is not reported", score);
            return;
        }
        // An unknown country is sent as an empty text and does not hold the score back.
        const std::string country = GetCountryCode::KnownCountryCode().value_or("");
        engine::Ref<ServiceControl> self(this);
        gameServices_->SubmitScore(settings_.leaderboardId, score, PlayerName(), country,
                                   [self](std::optional<LeaderboardAnswer::Submitted> answer) {
                                       ServiceControl* control = self.get();
                                       if (!control) return;
                                       // Stored even when empty: a failed report clears the rank
                                       // of an earlier one, and WriteState then gives 0.
                                       control->lastSubmitted_ = answer;
                                       if (answer) {
                                           Log::Info("Leaderboard update succeeded: score {}, best {}, rank {}",
                                                     answer->score, answer->best, answer->rank);
                                       } else {
                                           Log::Warning("Leaderboard update failed");
                                       }
                                   });
    } catch (const std::exception& error) {
        // Catches only what is thrown while the report is being prepared and sent; a failure that
        // comes back later is the empty answer handled in the callback.
        Log::Warning("Leaderboard score not reported: {}", error.what());
    }
}

void ServiceControl::WriteState(nlohmann::json& out) const {
    out["instance"] = SingleInstance<ServiceControl>::Get() == this;
    out["dependencyStatus"] = DependencyStatusName(dependencyStatus);
    out["topic"] = topic;
    out["timerad"] = GlobalVariable::timerad.load();
    // The fields below read the clients, which a duplicate does not have, so its state ends here.
    if (!registered_) return;
    out["signedIn"] = gameServices_->IsSignedIn();
    out["installId"] = gameServices_->installId();
    out["subscribed"] = messaging_->IsSubscribed();
    out["analyticsUploadedUpTo"] = analytics_->position().seq;
    // 0 stands both for no score reported yet and for a last report that failed.
    out["lastRank"] = lastSubmitted_ ? lastSubmitted_->rank : 0;
}
