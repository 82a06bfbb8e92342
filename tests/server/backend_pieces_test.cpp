/*
 * Tests three pieces of the server directly, with no server running: the SHA-256 hash, the limit
 * on submissions per install and the reading of the settings. The rate tests move a clock of their
 * own instead of waiting. The settings functions return an error text, and an empty one means
 * success.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "server/ServiceConfig.h"
#include "server/Sha256.h"
#include "server/SubmitRate.h"
#include "server_test_support.h"

namespace server::testing {
namespace {

TEST(Sha256, MatchesTheStandardsExamples) {
    EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first block.
    EXPECT_EQ(Sha256::Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes fill exactly 15,625 blocks of 64, so the padding needs a whole block of its
    // own.
    EXPECT_EQ(Sha256::Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

class SubmitRateOnAVirtualClock : public ::testing::Test {
protected:
    // Declared before rate_, because members are initialised in this order and the clock passed to
    // rate_ reads now_. Tests advance time by adding to it.
    std::chrono::steady_clock::time_point now_{};
    SubmitRate rate_{30, [this] { return now_; }};
};

TEST_F(SubmitRateOnAVirtualClock, LetsAMinutesAllowanceThroughAtOnceThenRefuses) {
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(rate_.Allow("ann")) << i;
    EXPECT_FALSE(rate_.Allow("ann"));
    EXPECT_TRUE(rate_.Allow("bob"));
}

TEST_F(SubmitRateOnAVirtualClock, RefillsOneSubmissionEveryTwoSeconds) {
    for (int i = 0; i < 30; ++i) rate_.Allow("ann");
    // Thirty a minute is one every 2 s, so 1.9 s earns only 0.95 of a submission. The refusal must
    // not use up that part, or the 100 ms that follow would not complete it.
    now_ += std::chrono::milliseconds(1900);
    EXPECT_FALSE(rate_.Allow("ann"));
    now_ += std::chrono::milliseconds(100);
    EXPECT_TRUE(rate_.Allow("ann"));
    EXPECT_FALSE(rate_.Allow("ann"));
    // A long pause refills the allowance, never beyond a minute's.
    now_ += std::chrono::hours(1);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(rate_.Allow("ann")) << i;
    EXPECT_FALSE(rate_.Allow("ann"));
}

TEST_F(SubmitRateOnAVirtualClock, ForgetsInstallsWhoseAllowanceIsFullWhenTrackingTooMany) {
    // Each install spends one submission and "busy" two, which 2 and 4 s give back. After two
    // minutes all are full again, so the newcomer's call, made with the table past its limit,
    // drops them and only the newcomer is left.
    for (size_t i = 0; i < SubmitRate::kTrackedInstalls; ++i) rate_.Allow("install " + std::to_string(i));
    rate_.Allow("busy");
    rate_.Allow("busy");
    now_ += std::chrono::minutes(2);
    rate_.Allow("newcomer");
    EXPECT_EQ(rate_.TrackedInstalls(), 1u);
}

TEST(ServiceSettings, ReadsTheGameServicesSections) {
    ServiceConfig config;
    // The third argument is the folder that a relative SQLite path is resolved against. An empty
    // remoteConfig value is kept, not dropped.
    ASSERT_EQ(ServiceConfig::FromJsonText(R"({
        "storage": "sqlite:scores.sqlite3", "adminToken": "s3cret",
        "remoteConfig": {"adduration": "45", "ad_inhouse": ""},
        "leaderboard": {"submitsPerMinute": 12}
    })", config, "/srv/doodle"), "");
    EXPECT_EQ(config.storage, "sqlite:/srv/doodle/scores.sqlite3");
    EXPECT_EQ(config.adminToken, "s3cret");
    EXPECT_EQ(config.remoteConfig, (std::map<std::string, std::string>{{"adduration", "45"}, {"ad_inhouse", ""}}));
    EXPECT_EQ(config.submitsPerMinute, 12);
    ASSERT_EQ(ServiceConfig::FromJsonText(R"({"storage": "postgresql:///doodle?host=/run/pg"})", config), "");
    EXPECT_EQ(config.storage, "postgresql:///doodle?host=/run/pg");
}

TEST(ServiceSettings, KeepsTheStoreBesideTheSettingsFileByDefault) {
    EXPECT_EQ(ServiceConfig().storage, ServiceConfig::kInMemoryStorage);
    TempFolder folder;
    // The temporary stream closes the file at the end of the statement, before LoadFile opens it.
    std::ofstream(folder.File("services.json")) << R"({"port": 0})";
    ServiceConfig config;
    ASSERT_EQ(ServiceConfig::LoadFile(folder.File("services.json"), config), "");
    EXPECT_EQ(config.storage, "sqlite:" + folder.File("services.sqlite3"));
}

TEST(ServiceSettings, RefusesBadSectionsWithoutQuotingSecrets) {
    // Each text breaks one rule: a value of the wrong type, a misspelt key, a number out of range,
    // an unknown kind of store or an empty path.
    for (const char* text : {R"({"remoteConfig": {"adduration": 45}})", R"({"remoteConfig": ["a"]})",
                             R"({"leaderboard": {"submitsPerMinut": 30}})", R"({"leaderboard": {"submitsPerMinute": 0}})",
                             R"({"storage": "mysql://x"})", R"({"storage": "sqlite:"})", R"({"adminToken": 5})",
                             R"({"adminTokens": "x"})"}) {
        SCOPED_TRACE(text);
        ServiceConfig config;
        EXPECT_NE(ServiceConfig::FromJsonText(text, config), "");
        // 30 is the default, so a refused value, such as the 0 above, must not reach the config.
        EXPECT_EQ(config.submitsPerMinute, 30);
    }
    ServiceConfig config;
    // In the first and third texts the password itself breaks the JSON, just where a parser's
    // message would quote what it read. The second is valid JSON whose fault lies in another
    // field.
    for (const char* text : {R"({"adminToken": hunter2})", R"({"storage": "postgresql://u:hunter2@db/x", "port": "1"})",
                             R"({"storage": postgresql://u:hunter2@db/x})"}) {
        SCOPED_TRACE(text);
        const std::string error = ServiceConfig::FromJsonText(text, config);
        EXPECT_NE(error, "");
        EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace server::testing
