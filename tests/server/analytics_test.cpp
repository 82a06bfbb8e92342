/*
 * Checks that the analytics endpoint stores each numbered line once per install, keeps lines over
 * a restart and refuses bad batches whole. Batch builds a request body and Counts the answer
 * expected for it; requests go through the services that OnEachStore starts on the store under
 * test. The suite runs once for each kind of store.
 */
#include <gtest/gtest.h>

#include "backend_test_support.h"

namespace server::testing {
namespace {

// A batch of the lines numbered first..last, as the game sends them from its analytics file.
std::string Batch(int first, int last) {
    nlohmann::json events = nlohmann::json::array();
    for (int seq = first; seq <= last; ++seq)
        events.push_back({{"seq", seq}, {"line", {{"event", "lv_loaded" + std::to_string(seq)}, {"t", seq * 1.5}}}});
    return nlohmann::json{{"events", events}}.dump();
}

// In the cases here upTo is the last number of the batch sent, even when all its lines were
// duplicates.
nlohmann::json Counts(int stored, int duplicates, int upTo) {
    return {{"stored", stored}, {"duplicates", duplicates}, {"upTo", upTo}};
}

// A subclass of its own gives the suite its name, so it can be instantiated apart from other users
// of OnEachStore.
class Analytics : public OnEachStore {};

TEST_P(Analytics, StoresEachLineOfAnInstallOnce) {
    const Account ann = backend_->SignIn();
    EXPECT_EQ(backend_->Post("/analytics", Batch(1, 3), ann.token).body, Counts(3, 0, 3));
    // Sent again after the game was killed before it stored the answer: nothing twice.
    EXPECT_EQ(backend_->Post("/analytics", Batch(1, 3), ann.token).body, Counts(0, 3, 3));
    EXPECT_EQ(backend_->Post("/analytics", Batch(2, 6), ann.token).body, Counts(3, 2, 6));
    // Another install's lines of the same numbers are its own.
    EXPECT_EQ(backend_->Post("/analytics", Batch(1, 2), backend_->SignIn().token).body, Counts(2, 0, 2));
}

TEST_P(Analytics, KeepsLinesAcrossARestartOfTheServer) {
    Account ann;
    {
        const std::unique_ptr<Backend> before = Start();
        ann = before->SignIn();
        before->Post("/analytics", Batch(1, 4), ann.token);
    }
    EXPECT_EQ(Start()->Post("/analytics", Batch(3, 5), ann.token).body, Counts(1, 2, 5));
}

TEST_P(Analytics, RefusesBatchesWithoutATokenAndBadInput) {
    const Account ann = backend_->SignIn();
    std::string tooMany = Batch(1, 501);
    // 9,000 characters pass the 8,192 of a line but stay far below 1 MiB, so the line limit is
    // what refuses this batch.
    std::string bigLine =
        nlohmann::json{{"events", {{{"seq", 1}, {"line", {{"text", std::string(9000, 'x')}}}}}}}.dump();
    struct Case {
        const char* name;
        std::string body;
        std::string token;
        int status;
    };
    // Each case has one fault: 401 for the token, 400 for the shape, 413 for the size.
    // 9007199254740992 is 2^53 itself, the first number refused. The last body is a valid batch
    // followed by spaces, which JSON allows, so only its length can be at fault.
    const std::vector<Case> cases = {
        {"no token", Batch(1, 1), "", 401},
        {"unknown token", Batch(1, 1), std::string(64, 'f'), 401},
        {"not JSON", "{\"events\":[", ann.token, 400},
        {"no events", "{}", ann.token, 400},
        {"events not a list", R"({"events":{"seq":1}})", ann.token, 400},
        {"empty batch", R"({"events":[]})", ann.token, 400},
        {"event not an object", R"({"events":[1]})", ann.token, 400},
        {"seq zero", R"({"events":[{"seq":0,"line":{}}]})", ann.token, 400},
        {"seq past 2^53", R"({"events":[{"seq":9007199254740992,"line":{}}]})", ann.token, 400},
        {"seq a fraction", R"({"events":[{"seq":1.5,"line":{}}]})", ann.token, 400},
        {"line a text", R"({"events":[{"seq":1,"line":"lv_loaded1"}]})", ann.token, 400},
        {"no line", R"({"events":[{"seq":1}]})", ann.token, 400},
        {"501 events", tooMany, ann.token, 413},
        {"line over 8 KiB", bigLine, ann.token, 413},
        {"body over 1 MiB", Batch(1, 1) + std::string(1024 * 1024, ' '), ann.token, 413},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        const Answer answer = backend_->Post("/analytics", bad.body, bad.token);
        EXPECT_EQ(answer.status, bad.status);
        // is_object() has to come first, because looking up a key in a value that is not an object
        // throws.
        EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.body;
    }
    // None of it was stored, and the server goes on.
    EXPECT_EQ(backend_->Post("/analytics", Batch(1, 1), ann.token).body, Counts(1, 0, 1));
}

// TEST_P cases run only when instantiated. StoreName puts the store into each test's name.
INSTANTIATE_TEST_SUITE_P(Stores, Analytics, ::testing::Values(StoreKind::SqliteFile, StoreKind::PostgreSql), StoreName);

}  // namespace
}  // namespace server::testing
