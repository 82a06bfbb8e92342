/*
 * Keeps the install's session with the backend and makes the leaderboard calls on it. SignIn
 * queues its caller and starts at most one request at a time; the answer goes through OnSignedIn,
 * which stores the account or starts over without one, and FinishSignIn then answers everyone
 * waiting. The leaderboard calls share Reply, which turns a web response into a parsed answer or
 * none. The web callbacks hold a plain this, so the client has to outlive its pending requests.
 */
#include "game/services/GameServicesClient.h"

#include "engine/platform/Log.h"

namespace {

constexpr long kUnauthorized = 401;

// Lets the getters below return a reference even when there is no account; a temporary string
// would dangle.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Builds the handler for one leaderboard request. A status other than 200 and a body that parse
// rejects both reach done as an empty optional, so the caller learns that the call failed but
// finds the cause only in the log. done is called once per response and without a check, so it
// must not be empty.
template <class Answer>
std::function<void(const engine::WebResponse&)> Reply(const char* what, std::optional<Answer> (*parse)(std::string_view),
                                                      std::function<void(std::optional<Answer>)> done,
                                                      std::function<void()> onUnauthorized) {
    return [what, parse, done = std::move(done), onUnauthorized = std::move(onUnauthorized)](const engine::WebResponse& response) {
        // The backend no longer knows the token: signed out until the next sign-in.
        if (response.statusCode == kUnauthorized) onUnauthorized();
        std::optional<Answer> answer = response.statusCode == 200 ? parse(response.body) : std::nullopt;
        if (!answer) {
            engine::Log::Warning("Leaderboard {} failed: {}", what,
                                 response.statusCode == 200 ? "not a leaderboard answer" : ServicesConnection::Failure(response));
        }
        done(std::move(answer));
    };
}

}  // namespace

GameServicesClient::GameServicesClient(ServicesConnection& connection, std::filesystem::path accountFile)
    : connection_(connection), accountFile_(std::move(accountFile)), account_(ServicesAccount::Load(accountFile_)) {}

const std::string& GameServicesClient::installId() const { return account_ ? account_->installId : Empty(); }

// Empty while signed out even if an account is stored, unlike installId, which stays available.
const std::string& GameServicesClient::token() const { return signedIn_ && account_ ? account_->token : Empty(); }

// If already signed in, done runs inside this call; otherwise it runs when the answer arrives.
// Callers must cope with both.
void GameServicesClient::SignIn(std::function<void(bool)> done) {
    if (signedIn_) {
        done(true);
        return;
    }
    waiting_.push_back(std::move(done));
    if (signingIn_) return;
    signingIn_ = true;
    if (account_) {
        // The flag records whether an account was shown, since OnSignedIn treats a 401 differently
        // in that case.
        SendSignIn({{"installId", account_->installId}, {"token", account_->token}}, true);
    } else {
        SendSignIn(nlohmann::json::object(), false);
    }
}

void GameServicesClient::SendSignIn(const nlohmann::json& body, bool withStoredAccount) {
    connection_.Post("/signin", body, "", [this, withStoredAccount](const engine::WebResponse& response) {
        OnSignedIn(response, withStoredAccount);
    });
}

void GameServicesClient::OnSignedIn(const engine::WebResponse& response, bool withStoredAccount) {
    // Only a refused stored account is replaced. The second request goes out with false, so
    // another 401 ends as a plain failure and does not loop. signingIn_ stays true meanwhile, and
    // the waiting callers get the second answer.
    if (response.statusCode == kUnauthorized && withStoredAccount) {
        engine::Log::Warning("Sign-in: the backend no longer knows this install; signing in anew");
        ServicesAccount::Forget(accountFile_);
        account_.reset();
        SendSignIn(nlohmann::json::object(), false);
        return;
    }
    auto account = response.statusCode == 200 ? ServicesAccount::Parse(response.body) : std::nullopt;
    if (!account) {
        engine::Log::Warning("Sign-in failed: {}",
                             response.statusCode == 200 ? "not a sign-in answer" : ServicesConnection::Failure(response));
        // The stored account is kept here, so a network failure does not cost the install its id
        // and the next SignIn shows it again.
        FinishSignIn(false);
        return;
    }
    // The file is written only when the id or token differs from what is stored; a repeated
    // sign-in with the same account leaves it alone.
    if (!account_ || account_->installId != account->installId || account_->token != account->token) account->Save(accountFile_);
    account_ = std::move(account);
    FinishSignIn(true);
}

void GameServicesClient::FinishSignIn(bool ok) {
    signedIn_ = ok;
    signingIn_ = false;
    // The list is moved out, and both flags are set, before any callback runs. A callback may call
    // SignIn again: after success it is answered at once, and after a failure its entry goes into
    // the fresh waiting_ and not into the list being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(ok);
}

std::string GameServicesClient::BoardPath(const std::string& board) {
    return "/leaderboard/" + ServicesConnection::QueryValue(board);
}

// Does not check for a session first: when signed out, the request goes out with an empty token
// and its outcome still reaches done.
void GameServicesClient::SubmitScore(const std::string& board, std::int64_t score, const std::string& name,
                                     const std::string& country,
                                     std::function<void(std::optional<LeaderboardAnswer::Submitted>)> done) {
    const nlohmann::json body = {{"score", score}, {"name", name}, {"country", country}};
    connection_.Post(BoardPath(board) + "/scores", body, token(),
                     Reply("score", &LeaderboardAnswer::ParseSubmitted, std::move(done), [this] { signedIn_ = false; }));
}

// Sent without a token, so it needs no sign-in, and a 401 here leaves the session as it is.
void GameServicesClient::LoadTop(const std::string& board, int count,
                                 std::function<void(std::optional<LeaderboardAnswer::Top>)> done) {
    connection_.Get(BoardPath(board) + "?top=" + std::to_string(count), "",
                    Reply("top entries", &LeaderboardAnswer::ParseTop, std::move(done), [] {}));
}

// The path names no install, only "/me", so the token tells the backend whose rank is wanted; a
// 401 ends the session.
void GameServicesClient::LoadMine(const std::string& board,
                                  std::function<void(std::optional<LeaderboardAnswer::Rank>)> done) {
    connection_.Get(BoardPath(board) + "/me", token(), Reply("rank", &LeaderboardAnswer::ParseRank, std::move(done), [this] { signedIn_ = false; }));
}
