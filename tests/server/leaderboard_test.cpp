/*
 * Drives the leaderboard over its HTTP routes, once for each store kind named in the instantiation
 * at the end. An install signs in, posts scores with its token, and reads its own standing with
 * that token or the public board without one. Many checks compare whole JSON bodies, so a field
 * added to an answer fails them as surely as a wrong value. Tests that need special settings or a
 * restart start their own backend instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include "backend_test_support.h"

namespace server::testing {
namespace {

// The three paths name one board, and the tests append queries such as ?top=3 to kBoard.
constexpr const char* kScores = "/leaderboard/doodle_atlas_online/scores";
constexpr const char* kBoard = "/leaderboard/doodle_atlas_online";
constexpr const char* kMine = "/leaderboard/doodle_atlas_online/me";

// Builds a submission body without checking it, so the refusal cases can send a score of -1 or a
// country of three letters through it too.
std::string Score(int64_t score, const std::string& name = "Ann", const std::string& country = "DE") {
    return nlohmann::json{{"score", score}, {"name", name}, {"country", country}}.dump();
}

// Adds nothing to its base. It gives the tests a suite name of their own to be instantiated under,
// while backend_ comes from OnEachStore.
class Leaderboard : public OnEachStore {};

TEST_P(Leaderboard, KeepsEachInstallsBestAndRanksIt) {
    const Account ann = backend_->SignIn(), bob = backend_->SignIn();
    // In the answer, rank and best describe the entry that is kept, while score echoes the one
    // just sent. The two part ways below, when Ann sends 90 after 120.
    EXPECT_EQ(backend_->Post(kScores, Score(120), ann.token).body, nlohmann::json({{"rank", 1}, {"best", 120}, {"score", 120}}));
    EXPECT_EQ(backend_->Post(kScores, Score(140, "Bob", "VN"), bob.token).body,
              nlohmann::json({{"rank", 1}, {"best", 140}, {"score", 140}}));
    // A lower score later keeps the best, and the best's rank.
    EXPECT_EQ(backend_->Post(kScores, Score(90), ann.token).body, nlohmann::json({{"rank", 2}, {"best", 120}, {"score", 90}}));
    EXPECT_EQ(backend_->Get(kMine, ann.token).body, nlohmann::json({{"rank", 2}, {"score", 120}, {"total", 2}}));

    const Answer top = backend_->Get(std::string(kBoard) + "?top=10");
    ASSERT_EQ(top.status, 200);
    EXPECT_EQ(top.body, nlohmann::json::parse(R"({"entries": [
        {"rank": 1, "name": "Bob", "country": "VN", "score": 140},
        {"rank": 2, "name": "Ann", "country": "DE", "score": 120}], "total": 2})"));
}

TEST_P(Leaderboard, GivesTheEarlierOfEqualBestsTheBetterRank) {
    const Account first = backend_->SignIn(), second = backend_->SignIn(), third = backend_->SignIn();
    // First gets its entry before Second but reaches 100 after it. Breaking the tie by the first
    // submission, instead of by when the best was reached, would put First on top and fail below.
    backend_->Post(kScores, Score(50, "First"), first.token);
    backend_->Post(kScores, Score(100, "Second"), second.token);
    backend_->Post(kScores, Score(100, "First"), first.token);  // reaches 100 after Second
    // Reaching the same best again changes nothing.
    EXPECT_EQ(backend_->Post(kScores, Score(100, "Second"), second.token).body["rank"], 1);
    // Equal bests do not share a rank: two entries already stand at 100, so the third gets rank 3.
    EXPECT_EQ(backend_->Post(kScores, Score(100, "Third"), third.token).body["rank"], 3);
    EXPECT_EQ(backend_->Get(kMine, first.token).body["rank"], 2);
    const nlohmann::json entries = backend_->Get(kBoard).body["entries"];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["name"], "Second");
    EXPECT_EQ(entries[1]["name"], "First");
    EXPECT_EQ(entries[2]["name"], "Third");
}

TEST_P(Leaderboard, TakesWhoSubmitsFromTheTokenNeverFromTheName) {
    const Account ann = backend_->SignIn(), impostor = backend_->SignIn();
    backend_->Post(kScores, Score(300, "Ann"), ann.token);
    // The same name from another install is another entry; it cannot lower or take Ann's.
    backend_->Post(kScores, Score(10, "Ann"), impostor.token);
    EXPECT_EQ(backend_->Get(kMine, ann.token).body, nlohmann::json({{"rank", 1}, {"score", 300}, {"total", 2}}));
    // A new name on the same install renames its one entry.
    backend_->Post(kScores, Score(5, "Annie", "FR"), ann.token);
    // Annie's 5 is below the 300 already kept, so the name and country are taken from the latest
    // submission even when the score is not.
    const nlohmann::json top = backend_->Get(kBoard).body;
    EXPECT_EQ(top["total"], 2);
    EXPECT_EQ(top["entries"][0], nlohmann::json({{"rank", 1}, {"name", "Annie"}, {"country", "FR"}, {"score", 300}}));
}

TEST_P(Leaderboard, ShowsNamesWithoutControlCharactersAndAtMost24Characters) {
    const Account ann = backend_->SignIn();
    backend_->Post(kScores, Score(1, "An\nn\x1b[31m\u0085 \u00e9" + std::string(40, 'x')), ann.token);
    // The newline, the escape character and U+0085 are dropped, but the printable rest of the
    // escape sequence stays. That leaves 9 characters up to and including the accented e, and 15
    // of the 40 x's fill up the 24. The accented e takes two bytes in UTF-8, so a limit counted in
    // bytes would keep one x fewer.
    EXPECT_EQ(backend_->Get(kBoard).body["entries"][0]["name"], "Ann[31m \u00e9" + std::string(15, 'x'));
}

TEST_P(Leaderboard, AnswersAnInstallWithoutAScoreWithRankZero) {
    const Account ann = backend_->SignIn(), bob = backend_->SignIn();
    backend_->Post(kScores, Score(7), ann.token);
    // Real ranks start at 1, so 0 marks an install without an entry. The total still counts the
    // entries of others.
    EXPECT_EQ(backend_->Get(kMine, bob.token).body, nlohmann::json({{"rank", 0}, {"score", 0}, {"total", 1}}));
    // A board nobody has posted to answers as an empty one, and Ann's score on the first board
    // does not carry over to it.
    EXPECT_EQ(backend_->Get("/leaderboard/another_board/me", ann.token).body,
              nlohmann::json({{"rank", 0}, {"score", 0}, {"total", 0}}));
}

TEST_P(Leaderboard, ListsAtMostTopEntriesOfTheBest) {
    // Each score comes from a fresh install, because one install holds a single entry. The scores
    // run from 0 to 110 in tens, so the best three are 110, 100 and 90.
    for (int i = 0; i < 12; ++i) backend_->Post(kScores, Score(i * 10, "P" + std::to_string(i)), backend_->SignIn().token);
    const nlohmann::json three = backend_->Get(std::string(kBoard) + "?top=3").body;
    ASSERT_EQ(three["entries"].size(), 3u);
    EXPECT_EQ(three["entries"][0]["score"], 110);
    EXPECT_EQ(three["entries"][2]["score"], 90);
    // The total counts the whole board, not the entries listed.
    EXPECT_EQ(three["total"], 12);
    EXPECT_EQ(backend_->Get(kBoard).body["entries"].size(), 10u);  // ten when the query names none
}

TEST_P(Leaderboard, RefusesScoresWithoutTheInstallsTokenAndBadInput) {
    const Account ann = backend_->SignIn();
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        std::string token;
        int status;
    };
    const std::string wrongToken(64, 'a');
    // The first three rows pair a good body with a bad token, and the rest pair Ann's good token
    // with bad input, so each status has one possible cause. The two oversized numbers fail
    // differently: the first is past 2^64, about 1.8e19, and 1e400 is past the largest double,
    // about 1.8e308.
    const std::vector<Case> cases = {
        {"no token", kScores, Score(1), "", 401},
        {"unknown token", kScores, Score(1), wrongToken, 401},
        {"the install id as token", kScores, Score(1), ann.installId, 401},
        {"not JSON", kScores, "{\"score\":", ann.token, 400},
        {"a list", kScores, "[1]", ann.token, 400},
        {"no score", kScores, R"({"name":"Ann"})", ann.token, 400},
        {"negative", kScores, Score(-1), ann.token, 400},
        {"a billion", kScores, Score(1000000000), ann.token, 400},
        {"fraction", kScores, R"({"score":12.5})", ann.token, 400},
        {"text", kScores, R"({"score":"12"})", ann.token, 400},
        {"past 64 bits", kScores, R"({"score":99999999999999999999999})", ann.token, 400},
        {"past the float range", kScores, R"({"score":1e400})", ann.token, 400},
        {"lower-case country", kScores, Score(1, "Ann", "de"), ann.token, 400},
        {"country of three", kScores, Score(1, "Ann", "DEU"), ann.token, 400},
        {"name a number", kScores, R"({"score":1,"name":5})", ann.token, 400},
        {"name of 300", kScores, Score(1, std::string(300, 'n')), ann.token, 400},
        {"board with a space", "/leaderboard/a%20b/scores", Score(1), ann.token, 400},
        {"board of 65", "/leaderboard/" + std::string(65, 'b') + "/scores", Score(1), ann.token, 400},
        {"deep nesting", kScores, std::string(4000, '['), ann.token, 400},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        const Answer answer = backend_->Post(bad.path, bad.body, bad.token);
        EXPECT_EQ(answer.status, bad.status);
        // The type is checked first because nlohmann throws when a list is indexed by a key, which
        // would end the test instead of reporting the row.
        EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.body;
    }
    // 0 and 101 lie just outside the range on either side, and the last value does not fit in 64
    // bits.
    for (const char* query : {"?top=0", "?top=101", "?top=abc", "?top=-1", "?top=99999999999999999999"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(backend_->Get(kBoard + std::string(query)).status, 400);
    }
    EXPECT_EQ(backend_->Get(kMine).status, 401);
    EXPECT_EQ(backend_->Get(kMine, wrongToken).status, 401);
    // Nothing of the above was kept, and the server goes on serving.
    EXPECT_EQ(backend_->Get(kBoard).body["total"], 0);
    // The highest score taken, one below the billion refused above. It also shows that the
    // refusals left Ann's token usable.
    EXPECT_EQ(backend_->Post(kScores, Score(999999999), ann.token).body["best"], 999999999);
}

TEST_P(Leaderboard, BoundsHowOftenOneInstallSubmits) {
    ServiceConfig config;
    config.submitsPerMinute = 3;
    // The limit has to be in the configuration at start, so the fixture's running backend cannot
    // serve here.
    const std::unique_ptr<Backend> backend = Start(config);
    const Account ann = backend->SignIn(), bob = backend->SignIn();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(backend->Post(kScores, Score(i), ann.token).status, 200);
    const Answer refused = backend->Post(kScores, Score(100), ann.token);
    EXPECT_EQ(refused.status, 429);
    // The refused 100 was not stored, so the best is still the third accepted score.
    EXPECT_EQ(backend->Get(kMine, ann.token).body["score"], 3);
    // Another install has its own allowance.
    EXPECT_EQ(backend->Post(kScores, Score(50), bob.token).status, 200);
}

TEST_P(Leaderboard, KeepsScoresAcrossARestartOfTheServer) {
    // Declared outside the block so that the token outlives the first server. The second server
    // must know the token as well as the score.
    Account ann;
    {
        // The inner block ends this backend before the next one starts, so what the second one
        // answers has to come from the store.
        const std::unique_ptr<Backend> before = Start();
        ann = before->SignIn();
        before->Post(kScores, Score(77), ann.token);
    }
    const std::unique_ptr<Backend> after = Start();
    EXPECT_EQ(after->Get(kMine, ann.token).body, nlohmann::json({{"rank", 1}, {"score", 77}, {"total", 1}}));
}

// StoreName turns each store kind into the suffix of its test names, so a failure tells which
// store it came from.
INSTANTIATE_TEST_SUITE_P(Stores, Leaderboard, ::testing::Values(StoreKind::SqliteFile, StoreKind::PostgreSql),
                         StoreName);

}  // namespace
}  // namespace server::testing
