/*
 * Answers the game's HTTP routes: remote config, sign-in, leaderboards, analytics and the message
 * feed. Route ties each path to a handler, which checks the request step by step and returns at
 * the first check that fails. The handlers share store_, so OpenStore must succeed before requests
 * are served. AnswerPublish and FeedAnswer meet at feedBell_: a published message wakes the
 * clients waiting for one, and Stop closes the bell to let them go.
 */
#include "server/GameBackend.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "server/JsonAnswer.h"
#include "server/LeaderboardQuery.h"
#include "server/LogText.h"
#include "server/MessagePost.h"
#include "server/MessageQuery.h"
#include "server/RandomToken.h"
#include "server/RequestBody.h"
#include "server/ScoreSubmission.h"
#include "server/ServiceHost.h"
#include "server/ServiceId.h"
#include "server/Sha256.h"
#include "server/SignInRequest.h"

namespace server {
namespace {

using nlohmann::json;

// A longer backlog is fetched in steps: messages 8 to 107 come first with next 108, and the client
// asks again from there.
constexpr int kMessagesPerAnswer = 100;
// A long-poll looks at the store this often too, for messages other processes published.
constexpr std::chrono::seconds kFeedLookAgain{1};

// Equal texts, compared in a time that does not tell how much of a guess was right.
bool SameSecret(const std::string& a, const std::string& b) {
    // Leaves early only on length, so callers pass digests of equal length; the loop below does
    // not stop at the first difference.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// The token of an "Authorization: Bearer <token>" header, or "".
std::string BearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    // The scheme must stand at the very start and in this spelling: "Bearer abc" gives "abc",
    // "bearer abc" gives an empty text.
    return header.rfind(scheme, 0) == 0 ? header.substr(scheme.size()) : std::string();
}

// Null tells a missing parameter from one given with no value. The pointer reaches into the
// request and is good only while that lives.
const std::string* QueryValue(const httplib::Request& request, const char* name) {
    const auto found = request.params.find(name);
    return found == request.params.end() ? nullptr : &found->second;
}

std::string Where(const httplib::Request& request) {
    return request.method + " " + LogText::Printable(request.path) + " from " + LogText::Printable(request.remote_addr);
}

// True means that the error answer is written and the handler must return; parsed.value may be
// used only after a false.
template <class T>
bool Refused(const Parsed<T>& parsed, const httplib::Request& request, httplib::Response& response) {
    if (parsed) return false;
    ServiceHost::Log()->warn("{}: {} ({})", Where(request), LogText::Printable(parsed.error), parsed.status);
    JsonAnswer::Error(response, parsed.status, parsed.error);
    return true;
}

json StandingJson(const BoardStanding& standing) {
    return {{"rank", standing.rank}, {"score", standing.score}, {"total", standing.total}};
}

json MessageJson(const FeedMessage& message) {
    return {{"seq", message.seq},   {"title", message.title}, {"body", message.body},
            {"from", message.from}, {"link", message.link},   {"data", message.data}};
}

// Runs a handler; a database failure is answered 503 and logged, and the server goes on.
template <class Work>
void Guarded(const httplib::Request& request, httplib::Response& response, Work&& work) {
    // Only SqlError is caught here; other exceptions go on to the HTTP library. Handlers write
    // their success answer after the store call, so a failure there leaves none to take back.
    try {
        work();
    } catch (const SqlError& error) {
        ServiceHost::Log()->error("{}: storage failed: {}", Where(request), LogText::Printable(error.what()));
        JsonAnswer::Error(response, 503, "storage unavailable");
    }
}

}  // namespace

GameBackend::GameBackend(const ServiceConfig& config) : config_(config), submitRate_(config.submitsPerMinute) {}

// Gives the error back as text, and an empty text for success.
std::string GameBackend::OpenStore() {
    try {
        store_ = ServiceStore::Open(config_.storage);
        // Undoes an earlier Stop; with the bell still closed, a long-poll that finds no message
        // would return without waiting.
        feedBell_.Open();
        ServiceHost::Log()->info("storage: {}", ServiceStore::Describe(config_.storage));
        return {};
    } catch (const SqlError& error) {
        return "cannot open the storage (" + ServiceStore::Describe(config_.storage) + "): " + error.what();
    }
}

// Waiting polls return with no messages and an unchanged next, so clients can go on from the same
// place.
void GameBackend::Stop() { feedBell_.Close(); }

// The handlers keep this pointer, so the backend must outlive the server's use of them.
// AnswerConfig goes without Guarded because it makes no store call itself.
void GameBackend::Route(httplib::Server& http) {
    using Request = const httplib::Request&;
    using Response = httplib::Response&;
    using Reader = const httplib::ContentReader&;
    http.Get("/config", [this](Request q, Response r) { AnswerConfig(q, r); });
    http.Post("/signin", [this](Request q, Response r, Reader b) { Guarded(q, r, [&] { AnswerSignIn(q, r, b); }); });
    // The group takes no slash, so a board's name cannot swallow "/me" or "/scores", but it may be
    // empty, so that a missing name reaches Board and gets its 400.
    http.Post(R"(/leaderboard/([^/]*)/scores)",
              [this](Request q, Response r, Reader b) { Guarded(q, r, [&] { AnswerSubmit(q, r, b); }); });
    http.Get(R"(/leaderboard/([^/]*)/me)", [this](Request q, Response r) { Guarded(q, r, [&] { AnswerMine(q, r); }); });
    http.Get(R"(/leaderboard/([^/]*))", [this](Request q, Response r) { Guarded(q, r, [&] { AnswerTop(q, r); }); });
    http.Post("/analytics",
              [this](Request q, Response r, Reader b) { Guarded(q, r, [&] { AnswerAnalytics(q, r, b); }); });
    http.Get("/messages", [this](Request q, Response r) { Guarded(q, r, [&] { AnswerMessages(q, r); }); });
    http.Post("/messages", [this](Request q, Response r, Reader b) { Guarded(q, r, [&] { AnswerPublish(q, r, b); }); });
}

void GameBackend::AnswerConfig(const httplib::Request& request, httplib::Response& response) const {
    const std::string* app = QueryValue(request, "app");
    if (!app || !ServiceId::Valid(*app)) {
        JsonAnswer::Error(response, 400, std::string("\"app\" ") + ServiceId::kRule);
        return;
    }
    // A copy, so that the added ad_inhouse stays out of config_. A value set in the config wins
    // over the promotion list, and an empty list adds nothing.
    nlohmann::json values = config_.remoteConfig;
    if (!values.contains("ad_inhouse") && promotionList_) {
        if (std::string list = promotionList_(); !list.empty()) values["ad_inhouse"] = std::move(list);
    }
    JsonAnswer::Send(response, {{"values", values}});
    ServiceHost::Log()->debug("{}: {} values", Where(request), values.size());
}

void GameBackend::AnswerSignIn(const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& read) {
    const std::optional<std::string> body = RequestBody::Read(request, read, SignInRequest::kMaxBodyBytes, response);
    if (!body) return;
    const Parsed<SignInRequest> parsed = SignInRequest::Parse(*body);
    if (Refused(parsed, request, response)) return;
    if (parsed.value.IsNewInstall()) {
        const std::string installId = RandomToken::Hex(SignInRequest::kInstallIdDigits / 2);
        const std::string token = RandomToken::Hex(SignInRequest::kTokenDigits / 2);
        // The store gets only the token's digest, and gets it before the answer goes out: if
        // AddInstall throws SqlError, the client sees a 503 and not an install that was never
        // recorded.
        store_->AddInstall(installId, Sha256::Hex(token));
        JsonAnswer::Send(response, {{"installId", installId}, {"token", token}});
        ServiceHost::Log()->info("{}: new install {}", Where(request), installId);
        return;
    }
    const std::optional<std::string> hash = store_->TokenHashOf(parsed.value.installId);
    // An unknown install and a wrong token get the same 401, so the answer does not tell which
    // installs exist.
    if (!hash || !SameSecret(*hash, Sha256::Hex(parsed.value.token))) {
        ServiceHost::Log()->warn("{}: install {} not signed in (unknown or wrong token)", Where(request),
                                 parsed.value.installId);
        JsonAnswer::Error(response, 401, "unknown install or wrong token");
        return;
    }
    JsonAnswer::Send(response, {{"installId", parsed.value.installId}, {"token", parsed.value.token}});
}

// Finds the install from the token alone, by its digest. A token of the wrong form skips the
// store; it ends in the same 401 as an unknown one, and the caller just returns.
std::optional<std::string> GameBackend::Authenticate(const httplib::Request& request, httplib::Response& response) {
    const std::string token = BearerToken(request);
    std::optional<std::string> install;
    if (SignInRequest::IsHex(token, SignInRequest::kTokenDigits)) install = store_->InstallOfToken(Sha256::Hex(token));
    if (!install) {
        ServiceHost::Log()->warn("{}: no valid bearer token", Where(request));
        JsonAnswer::Error(response, 401, "sign in first: no valid bearer token");
    }
    return install;
}

std::optional<std::string> GameBackend::Board(const httplib::Request& request, httplib::Response& response) const {
    const std::string board = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    if (ServiceId::Valid(board)) return board;
    JsonAnswer::Error(response, 400, std::string("the board's name ") + ServiceId::kRule);
    return std::nullopt;
}

void GameBackend::AnswerSubmit(const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& read) {
    const std::optional<std::string> body = RequestBody::Read(request, read, ScoreSubmission::kMaxBodyBytes, response);
    if (!body) return;
    const std::optional<std::string> board = Board(request, response);
    if (!board) return;
    const std::optional<std::string> install = Authenticate(request, response);
    if (!install) return;
    const Parsed<ScoreSubmission> parsed = ScoreSubmission::Parse(*body);
    if (Refused(parsed, request, response)) return;
    // Asked after the parse, so that a malformed score never reaches the limiter. The install is
    // the key, not the board or the address.
    if (!submitRate_.Allow(*install)) {
        ServiceHost::Log()->warn("{}: install {} submits too often", Where(request), *install);
        JsonAnswer::Error(response, 429, "too many scores: at most " + std::to_string(config_.submitsPerMinute) +
                                             " a minute");
        return;
    }
    const ScoreSubmission& score = parsed.value;
    const BoardStanding standing = store_->SubmitScore(*board, *install, score.score, score.name, score.country);
    JsonAnswer::Send(response, {{"rank", standing.rank}, {"best", standing.score}, {"score", score.score}});
    ServiceHost::Log()->debug("{}: install {} scored {} as \"{}\", rank {}", Where(request), *install, score.score,
                              LogText::Printable(score.name), standing.rank);
}

// Reading a board asks for no sign-in, unlike AnswerMine, which needs the install to find its
// standing.
void GameBackend::AnswerTop(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::string> board = Board(request, response);
    if (!board) return;
    const Parsed<LeaderboardQuery> query = LeaderboardQuery::Parse(QueryValue(request, "top"));
    if (Refused(query, request, response)) return;
    const BoardPage page = store_->TopScores(*board, query.value.top);
    json entries = json::array();
    for (const BoardEntry& entry : page.entries)
        entries.push_back({{"rank", entry.rank}, {"name", entry.name}, {"country", entry.country}, {"score", entry.score}});
    JsonAnswer::Send(response, {{"entries", entries}, {"total", page.total}});
}

void GameBackend::AnswerMine(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::string> board = Board(request, response);
    if (!board) return;
    const std::optional<std::string> install = Authenticate(request, response);
    if (!install) return;
    JsonAnswer::Send(response, StandingJson(store_->StandingOf(*board, *install)));
}

void GameBackend::AnswerAnalytics(const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& read) {
    const std::optional<std::string> body = RequestBody::Read(request, read, AnalyticsBatch::kMaxBodyBytes, response);
    if (!body) return;
    const std::optional<std::string> install = Authenticate(request, response);
    if (!install) return;
    const Parsed<AnalyticsBatch> batch = AnalyticsBatch::Parse(*body);
    if (Refused(batch, request, response)) return;
    const StoredEvents counts = store_->StoreEvents(*install, batch.value.events);
    // upTo comes from the batch and not from the store, so a batch sent a second time gets the
    // same upTo.
    JsonAnswer::Send(response, {{"stored", counts.stored}, {"duplicates", counts.duplicates}, {"upTo", batch.value.upTo}});
    ServiceHost::Log()->debug("{}: install {}: {} lines stored, {} again", Where(request), *install, counts.stored,
                              counts.duplicates);
}

// The after value is the first seq still wanted, not the last one seen. With NextSeq at 8, after 0
// gets no messages and next 8; after 8 then waits, and once messages 8 and 9 are found it gets
// both and next 10.
json GameBackend::FeedAnswer(const std::string& topic, int64_t after, int waitSeconds) {
    const int64_t end = store_->NextSeq(topic);
    // First use, or a feed that was reset under the client: from now on.
    if (after == 0 || after > end) return {{"messages", json::array()}, {"next", end}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    for (;;) {
        // Taken before the store is read: a message published between the read and the wait moves
        // the count past mark, and WaitAfter returns at once. Marked after the read, that ring
        // would be missed.
        const uint64_t mark = feedBell_.Mark();
        const std::vector<FeedMessage> messages = store_->MessagesFrom(topic, after, kMessagesPerAnswer);
        const auto now = std::chrono::steady_clock::now();
        // The time is checked after the read, so even a wait of 0 looks once, and a wait that runs
        // out looks a last time.
        if (!messages.empty() || now >= until) {
            json list = json::array();
            for (const FeedMessage& message : messages) list.push_back(MessageJson(message));
            return {{"messages", list}, {"next", messages.empty() ? after : messages.back().seq + 1}};
        }
        // Sleeps until the limit or one second from now, whichever is earlier: with no ring, a
        // 3-second poll looks at about 0, 1, 2 and 3 seconds. False means the bell was closed.
        if (!feedBell_.WaitAfter(mark, std::min(until, now + kFeedLookAgain)))
            return {{"messages", json::array()}, {"next", after}};
    }
}

void GameBackend::AnswerMessages(const httplib::Request& request, httplib::Response& response) {
    const Parsed<MessageQuery> query =
        MessageQuery::Parse(QueryValue(request, "topic"), QueryValue(request, "after"), QueryValue(request, "wait"));
    if (Refused(query, request, response)) return;
    JsonAnswer::Send(response, FeedAnswer(query.value.topic, query.value.after, query.value.waitSeconds));
}

void GameBackend::AnswerPublish(const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& read) {
    const std::optional<std::string> body = RequestBody::Read(request, read, MessagePost::kMaxBodyBytes, response);
    if (!body) return;
    // BearerToken gives an empty text when the header is missing, which would equal an empty admin
    // token, so this test must come before the comparison.
    if (config_.adminToken.empty()) {
        JsonAnswer::Error(response, 403, "publishing is off: the server has no admin token");
        return;
    }
    // Digests of equal length: the comparison tells nothing of the token's length either.
    if (!SameSecret(Sha256::Hex(BearerToken(request)), Sha256::Hex(config_.adminToken))) {
        ServiceHost::Log()->warn("{}: publishing refused: not the admin token", Where(request));
        JsonAnswer::Error(response, 401, "publishing needs the admin token");
        return;
    }
    const Parsed<MessagePost> post = MessagePost::Parse(*body);
    if (Refused(post, request, response)) return;
    const int64_t seq = store_->Publish(post.value.topic, post.value.message);
    // Rings after the store has the message; rung earlier, a woken poll could look, find nothing
    // and sleep until its next look.
    feedBell_.Ring();
    JsonAnswer::Send(response, {{"seq", seq}});
    ServiceHost::Log()->info("{}: message {} on topic {}", Where(request), seq, post.value.topic);
}

}  // namespace server
