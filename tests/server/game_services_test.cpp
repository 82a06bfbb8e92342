/*
 * Runs the game's backend and checks its remote configuration, sign-in, storage failures and
 * message feed through requests and their JSON answers. Signing in yields an id and a token, and
 * the token goes with later posts such as scores and analytics, while publishing a message takes
 * the admin token of the settings. Two tests open the SQLite file themselves, to see what was
 * stored or to take a table away. The message tests share a fixture and count on an empty feed,
 * whose first message gets number 1.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "backend_test_support.h"
#include "server/Sha256.h"

namespace server::testing {
namespace {

bool IsLowerHex(const std::string& text, size_t digits) {
    // Upper-case digits are outside the set and fail, as a wrong length does.
    return text.size() == digits && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A file that cannot be opened yields an empty string, so callers need not check first whether
// SQLite left a -wal file behind.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ExpectRefusal(const Answer& answer, int status) {
    EXPECT_EQ(answer.status, status);
    // The object check comes first because indexing another kind of JSON value by key throws.
    EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.body;
}

TEST(RemoteConfig, AnswersTheValuesOfTheSettings) {
    ServiceConfig config;
    config.remoteConfig = {{"adduration", "45"}, {"welcome", "Hi"}};
    const Backend backend(config);
    const Answer answer = backend.Get("/config?app=org.doodleatlas.game");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, nlohmann::json::parse(R"({"values": {"adduration": "45", "welcome": "Hi"}})"));
    // Without configured values the answer is an empty object, not an error.
    EXPECT_EQ(Backend().Get("/config?app=org.doodleatlas.game").body, nlohmann::json::parse(R"({"values": {}})"));
    // The last path decodes to "a b": a name with a space is refused like a missing or empty one.
    for (const char* path : {"/config", "/config?app=", "/config?app=a%20b"}) {
        SCOPED_TRACE(path);
        ExpectRefusal(backend.Get(path), 400);
    }
}

TEST(SignIn, GivesANewInstallARandomIdAndTokenAndKeepsOnlyTheTokensDigest) {
    TempFolder folder;
    ServiceConfig config;
    config.storage = "sqlite:" + folder.File("services.sqlite3");
    Account ann, bob;
    {
        // The inner scope ends the backend before the database is opened below, so the checks see
        // what it left on disk.
        const Backend backend(config);
        ann = backend.SignIn();
        bob = backend.SignIn();
    }
    EXPECT_TRUE(IsLowerHex(ann.installId, 32)) << ann.installId;
    EXPECT_TRUE(IsLowerHex(ann.token, 64)) << ann.token;
    EXPECT_NE(ann.installId, bob.installId);
    EXPECT_NE(ann.token, bob.token);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.File("services.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT token_hash FROM installs WHERE install_id = ?", -1, &row, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(row, 1, ann.installId.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    // The column's text belongs to the statement and is gone once that is finalized, so it is
    // compared first.
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), Sha256::Hex(ann.token));
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(row);
    sqlite3_close(db);
    // With write-ahead logging, new rows can sit in the -wal file before they reach the main one,
    // so both are searched for the plain token.
    for (const char* file : {"services.sqlite3", "services.sqlite3-wal"})
        EXPECT_EQ(FileBytes(folder.File(file)).find(ann.token), std::string::npos) << file;
}

TEST(SignIn, AcceptsAKnownInstallOnlyWithItsOwnToken) {
    const Backend backend;
    const Account ann = backend.SignIn(), bob = backend.SignIn();
    const auto body = [](const std::string& id, const std::string& token) {
        return nlohmann::json{{"installId", id}, {"token", token}}.dump();
    };
    const Answer again = backend.Post("/signin", body(ann.installId, ann.token));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, nlohmann::json({{"installId", ann.installId}, {"token", ann.token}}));
    // Bob's token is genuine but belongs to another install, so a token must be checked against
    // the id it comes with.
    ExpectRefusal(backend.Post("/signin", body(ann.installId, bob.token)), 401);
    // A well-formed id that matches no install gets the same 401 as a wrong token; the malformed
    // bodies below get 400 or 413 instead.
    ExpectRefusal(backend.Post("/signin", body(std::string(32, '0'), ann.token)), 401);

    struct Case {
        const char* name;
        std::string body;
    };
    const std::vector<Case> bad = {
        {"not JSON", "{"},
        {"a list", "[]"},
        {"id without token", nlohmann::json{{"installId", ann.installId}}.dump()},
        {"token without id", nlohmann::json{{"token", ann.token}}.dump()},
        {"short id", body(ann.installId.substr(1), ann.token)},
        {"upper-case token", body(ann.installId, std::string(64, 'A'))},
        {"id a number", R"({"installId": 5, "token": "x"})"},
        {"huge body", "{\"pad\": \"" + std::string(5000, 'p') + "\"}"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        const Answer answer = backend.Post("/signin", c.body);
        // 413 is there for the body of over 5000 bytes; either status is accepted for each case.
        EXPECT_TRUE(answer.status == 400 || answer.status == 413) << answer.status;
        EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.body;
    }
    // The refusals above must not have changed the account: its own token still signs in.
    EXPECT_EQ(backend.Post("/signin", body(ann.installId, ann.token)).status, 200);
}

TEST(StorageFailure, IsAnswered503AndTheServicesGoOn) {
    TempFolder folder;
    ServiceConfig config;
    config.storage = "sqlite:" + folder.File("services.sqlite3");
    const Backend backend(config);
    const Account ann = backend.SignIn();
    // An operator's mistake under the running services: the scores are gone.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.File("services.sqlite3").c_str(), &db), SQLITE_OK);
    // Just the scores table goes, so the analytics post and the configuration below must still be
    // answered.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE scores", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const Answer failed = backend.Post("/leaderboard/board/scores", R"({"score": 5})", ann.token);
    EXPECT_EQ(failed.status, 503);
    // The client gets this fixed text and not SQLite's own message about the missing table.
    EXPECT_EQ(failed.body, nlohmann::json({{"error", "storage unavailable"}}));
    EXPECT_EQ(backend.Post("/analytics", R"({"events": [{"seq": 1, "line": {}}]})", ann.token).status, 200);
    EXPECT_EQ(backend.Get("/config?app=game").status, 200);
}

class Messages : public ::testing::Test {
protected:
    static constexpr const char* kAdmin = "operator-secret-token";
    // Static, because it builds the settings for backend_ while the fixture itself is still being
    // constructed.
    static ServiceConfig WithAdmin() {
        ServiceConfig config;
        config.adminToken = kAdmin;
        return config;
    }
    Answer Publish(const nlohmann::json& message, const std::string& token = kAdmin) const {
        return backend_.Post("/messages", message.dump(), token);
    }
    // GoogleTest makes a new fixture object for each test, so feeds and installs do not carry over
    // from one test to the next.
    Backend backend_{WithAdmin()};
};

TEST_F(Messages, FirstUseAnswersAtOnceWithTheFeedsNextSeq) {
    // A client with after=0 has no position yet. It is told where the feed stands without being
    // held for the 25 seconds it offered to wait.
    EXPECT_EQ(backend_.Get("/messages?topic=org.doodleatlas.game&after=0&wait=25").body,
              nlohmann::json::parse(R"({"messages": [], "next": 1})"));
    Publish({{"topic", "org.doodleatlas.game"}, {"title", "Hello"}});
    Publish({{"topic", "org.doodleatlas.game"}, {"title", "Again"}});
    // Two messages took numbers 1 and 2, so the next one is 3.
    EXPECT_EQ(backend_.Get("/messages?topic=org.doodleatlas.game&after=0").body["next"], 3);
}

TEST_F(Messages, DeliversEveryMessageOfTheTopicFromTheClientsNext) {
    EXPECT_EQ(Publish({{"topic", "game"}, {"title", "New pens"}, {"body", "Try them"}, {"from", "Studio"},
                       {"link", "https://example.org/pens"}, {"data", {{"pen", "7"}}}})
                  .body,
              nlohmann::json({{"seq", 1}}));
    Publish({{"topic", "other"}, {"body", "Elsewhere"}});
    // Topics count separately: the message to "other" in between takes no number here, so this one
    // is 2 and not 3.
    EXPECT_EQ(Publish({{"topic", "game"}, {"body", "Second"}}).body["seq"], 2);
    // The number in after is itself included: after=1 brings messages 1 and 2, after=2 just the
    // second. A client can therefore send back the next it was given unchanged.
    const Answer answer = backend_.Get("/messages?topic=game&after=1");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, nlohmann::json::parse(R"({"messages": [
        {"seq": 1, "title": "New pens", "body": "Try them", "from": "Studio", "link": "https://example.org/pens",
         "data": {"pen": "7"}},
        {"seq": 2, "title": "", "body": "Second", "from": "", "link": "", "data": {}}], "next": 3})"));
    EXPECT_EQ(backend_.Get("/messages?topic=game&after=2").body["messages"].size(), 1u);
    // A client beyond the feed's end (the feed was reset) is told where the feed stands.
    EXPECT_EQ(backend_.Get("/messages?topic=game&after=40&wait=25").body,
              nlohmann::json::parse(R"({"messages": [], "next": 3})"));
}

TEST_F(Messages, HoldsALongPollUntilAMessageComes) {
    Answer waited;
    // Whether the poll or the message arrives first does not matter, since after=1 covers message
    // 1 either way. The answer is read after join, when the thread has finished writing it.
    std::thread client([&] { waited = backend_.Get("/messages?topic=game&after=1&wait=25"); });
    Publish({{"topic", "game"}, {"title", "Ding"}});
    client.join();
    ASSERT_EQ(waited.status, 200);
    ASSERT_EQ(waited.body["messages"].size(), 1u);
    EXPECT_EQ(waited.body["messages"][0]["title"], "Ding");
    EXPECT_EQ(waited.body["next"], 2);
}

TEST_F(Messages, AnswersAnEmptyListWhenNothingComesWithinTheWait) {
    // after=1 equals the feed's next number, so there is nothing to deliver and the request is
    // held for its one second.
    EXPECT_EQ(backend_.Get("/messages?topic=game&after=1&wait=1").body,
              nlohmann::json::parse(R"({"messages": [], "next": 1})"));
}

TEST_F(Messages, PublishesOnlyWithTheAdminToken) {
    ExpectRefusal(Publish({{"topic", "game"}, {"title", "x"}}, ""), 401);
    // Differs from the admin token in the case of its last letter alone.
    ExpectRefusal(Publish({{"topic", "game"}, {"title", "x"}}, "operator-secret-tokeN"), 401);
    // A valid install token is still no right to publish.
    ExpectRefusal(Publish({{"topic", "game"}, {"title", "x"}}, backend_.SignIn().token), 401);
    // Without an admin token in the settings nobody publishes.
    const Backend closed;
    // 403 instead of 401, for no token could be accepted here.
    ExpectRefusal(closed.Post("/messages", R"({"topic":"game","title":"x"})", ""), 403);
    // Still 1, so none of the refused messages was stored.
    EXPECT_EQ(backend_.Get("/messages?topic=game&after=0").body["next"], 1);
}

TEST_F(Messages, RefusesBadPostsAndQueriesAndGoesOn) {
    // Covers missing, mistyped and overlong fields, such as a title of 201 characters. The last
    // title passes its length explicitly, because a plain literal would end at the zero byte and
    // arrive as a harmless "a".
    const std::vector<nlohmann::json> posts = {
        {{"title", "no topic"}},
        {{"topic", "bad topic"}, {"title", "x"}},
        {{"topic", std::string(65, 't')}, {"title", "x"}},
        {{"topic", "game"}},
        {{"topic", "game"}, {"title", 5}},
        {{"topic", "game"}, {"title", std::string(201, 't')}},
        {{"topic", "game"}, {"body", std::string(4001, 'b')}},
        {{"topic", "game"}, {"title", "x"}, {"data", {{"k", 1}}}},
        {{"topic", "game"}, {"title", "x"}, {"data", "k=v"}},
        {{"topic", "game"}, {"title", std::string("a\0b", 3)}},
    };
    for (const nlohmann::json& post : posts) {
        SCOPED_TRACE(post.dump());
        ExpectRefusal(Publish(post), 400);
    }
    ExpectRefusal(backend_.Post("/messages", "{\"topic\":", kAdmin), 400);
    // The %0A decodes to a newline inside the topic. A wait of 26 is refused, while the 25 used in
    // other tests is accepted.
    for (const char* query : {"/messages", "/messages?topic=", "/messages?topic=a%0Ab", "/messages?topic=game&after=-1",
                              "/messages?topic=game&after=x", "/messages?topic=game&wait=26",
                              "/messages?topic=game&after=9007199254740992"}) {
        SCOPED_TRACE(query);
        ExpectRefusal(backend_.Get(query), 400);
    }
    // The refused posts used up no sequence number, so the first good one still gets 1.
    EXPECT_EQ(Publish({{"topic", "game"}, {"title", "ok"}}).body["seq"], 1);
}

}  // namespace
}  // namespace server::testing
