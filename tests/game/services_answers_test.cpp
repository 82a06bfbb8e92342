/*
 * Checks the code that reads what the services answer and what the install keeps on disk: remote
 * settings, leaderboard, messages, log text, account and analytics. The parsers take text and
 * return an empty result when its shape is wrong, so most checks need no server or game world. The
 * file tests write a temporary file, read it back through the class under test and remove it.
 * Analytics works in a chain: the client appends lines, a batch reads them from a position, and
 * the batch's end is the position for the next read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/LogText.h"
#include "game/services/AnalyticsBatch.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/LeaderboardAnswer.h"
#include "game/services/MessageFeedAnswer.h"
#include "game/services/RemoteConfigAnswer.h"
#include "game/services/ServicesAccount.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test runs at the same time apart, and a leftover file of the same name is
// removed so that each test starts without one.
fs::path TempFile(const std::string& name) {
    const fs::path file = fs::temp_directory_path() / ("doodle-services-" + std::to_string(getpid()) + "-" + name);
    fs::remove(file);
    return file;
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before a
// reader opens the file. Binary mode keeps line ends as given.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// ---- Remote configuration ----

TEST(RemoteConfigAnswer, TextValuesAreTakenAndAnythingElseRefusesTheWholeAnswer) {
    const auto values = RemoteConfigAnswer::Parse(R"({"values": {"adduration": "45", "ad_inhouse": ""}})");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->at("adduration"), "45");
    EXPECT_EQ(values->at("ad_inhouse"), "");
    // One number among the values is enough: the valid ad_inhouse beside it is not returned
    // either.
    EXPECT_FALSE(RemoteConfigAnswer::Parse(R"({"values": {"adduration": 45, "ad_inhouse": "x"}})"));
    EXPECT_FALSE(RemoteConfigAnswer::Parse(R"({"values": ["45"]})"));
    EXPECT_FALSE(RemoteConfigAnswer::Parse(R"({"error": "unknown app"})"));
    EXPECT_FALSE(RemoteConfigAnswer::Parse("<html>"));
}

struct DurationCase {
    const char* text;
    int seconds;  // 0: refused
};

class AdDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(AdDurationTest, OnlyAWholeNumberOfSecondsFromOneToAnHourIsASpacing) {
    // A refusal is turned into 0, which cannot be mistaken for an accepted value because 0 seconds
    // is refused as well.
    const auto seconds = RemoteConfigAnswer::AdDurationSeconds(GetParam().text);
    EXPECT_EQ(seconds.value_or(0), GetParam().seconds) << '"' << GetParam().text << '"';
}

// Both ends of the range are tried from each side: 1 and 3600 pass, 0 and 3601 do not. 99999999999
// does not fit a 32-bit int and must be refused, not wrapped round. Signs, blanks, fractions and
// units are refused even where a number could be read from the start of the text, as in "45s".
INSTANTIATE_TEST_SUITE_P(Spacing, AdDurationTest,
                         ::testing::Values(DurationCase{"45", 45}, DurationCase{"1", 1}, DurationCase{"3600", 3600},
                                           DurationCase{"0", 0}, DurationCase{"-5", 0}, DurationCase{"3601", 0},
                                           DurationCase{"99999999999", 0}, DurationCase{"4.5", 0},
                                           DurationCase{"45s", 0}, DurationCase{" 45", 0}, DurationCase{"", 0},
                                           DurationCase{"+45", 0}));

// ---- Leaderboard ----

TEST(LeaderboardAnswer, TopEntriesKeepTheirOrderAndOnlyDisplayableNamesAndCountries) {
    const auto top = LeaderboardAnswer::ParseTop(
        R"({"entries": [{"rank": 1, "name": "Ann", "country": "DE", "score": 140},
                        {"rank": 2, "name": "B\u001b[31mo\n", "country": "de", "score": 90}], "total": 57})");
    ASSERT_TRUE(top);
    ASSERT_EQ(top->entries.size(), 2u);
    EXPECT_EQ(top->total, 57);
    EXPECT_EQ(top->entries[0].name, "Ann");
    EXPECT_EQ(top->entries[0].country, "DE");
    // Only the escape character and the line end are dropped; the harmless rest of the colour
    // code, "[31m", stays as plain text.
    EXPECT_EQ(top->entries[1].name, "B[31mo");
    // A country that is not in capitals is blanked, while its entry and the whole answer stay
    // valid.
    EXPECT_EQ(top->entries[1].country, "");
}

TEST(LeaderboardAnswer, OutOfShapeAnswersAreRefused) {
    // Each answer breaks one rule: a rank below 1, a negative score, no name, entries that are no
    // array, and a name of 200 letters.
    EXPECT_FALSE(LeaderboardAnswer::ParseTop(R"({"entries": [{"rank": 0, "name": "A", "score": 1}], "total": 1})"));
    EXPECT_FALSE(LeaderboardAnswer::ParseTop(R"({"entries": [{"rank": 1, "name": "A", "score": -1}], "total": 1})"));
    EXPECT_FALSE(LeaderboardAnswer::ParseTop(R"({"entries": [{"rank": 1, "score": 1}], "total": 1})"));
    EXPECT_FALSE(LeaderboardAnswer::ParseTop(R"({"entries": {}, "total": 1})"));
    EXPECT_FALSE(LeaderboardAnswer::ParseTop(
        R"({"entries": [{"rank": 1, "name": ")" + std::string(200, 'x') + R"(", "score": 1}], "total": 1})"));
    EXPECT_FALSE(LeaderboardAnswer::ParseRank(R"({"rank": 1.5, "score": 3, "total": 4})"));
    // This is 2^64 - 1, a valid JSON integer that no signed 64-bit number can hold, so it has to
    // be refused before it turns into a negative rank.
    EXPECT_FALSE(LeaderboardAnswer::ParseRank(R"({"rank": 18446744073709551615, "score": 3, "total": 4})"));
    // The score is left out here; the complete form in the next test is accepted.
    EXPECT_FALSE(LeaderboardAnswer::ParseSubmitted(R"({"rank": 5, "best": 140})"));
}

TEST(LeaderboardAnswer, TheInstallsRankAndASubmittedScore) {
    // Rank 0 is valid in this answer, though a top entry with rank 0 is refused.
    const auto rank = LeaderboardAnswer::ParseRank(R"({"rank": 0, "score": 0, "total": 57})");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->rank, 0);
    EXPECT_EQ(rank->total, 57);
    const auto submitted = LeaderboardAnswer::ParseSubmitted(R"({"rank": 5, "best": 140, "score": 123})");
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->rank, 5);
    EXPECT_EQ(submitted->best, 140);
}

// ---- Messages ----

TEST(MessageFeedAnswer, MessagesSeenBeforeThePositionAreLeftOut) {
    // The position, 7, is the first number still wanted: 6 is dropped and 7 is kept. The feed's
    // next, 8, is where the following request would start.
    const auto feed = MessageFeedAnswer::Parse(
        R"({"messages": [{"seq": 6, "title": "old"}, {"seq": 7, "title": "T", "body": "B", "from": "studio",
                         "link": "https://example.org", "data": {"k": "v"}}], "next": 8})",
        7);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->next, 8);
    ASSERT_EQ(feed->messages.size(), 1u);
    const PushMessage& message = feed->messages[0];
    EXPECT_EQ(message.seq, 7);
    EXPECT_EQ(message.title, "T");
    EXPECT_EQ(message.from, "studio");
    ASSERT_EQ(message.data.size(), 1u);
    EXPECT_EQ(message.data[0].second, "v");
}

TEST(MessageFeedAnswer, AMessageWithoutNotificationAndBrokenFeedsAreToldApart) {
    const auto plain = MessageFeedAnswer::Parse(R"({"messages": [{"seq": 3, "data": {"a": "b"}}], "next": 4})", 3);
    ASSERT_TRUE(plain);
    // Having neither title nor body is allowed, since such a message can still carry data.
    EXPECT_FALSE(plain->messages[0].HasNotification());
    // Numbers must rise within a feed, so 5 followed by 4 refuses it all. The others fail on a
    // data value that is no text, a title that is no text, and a missing next.
    EXPECT_FALSE(MessageFeedAnswer::Parse(R"({"messages": [{"seq": 5}, {"seq": 4}], "next": 6})", 0));
    EXPECT_FALSE(MessageFeedAnswer::Parse(R"({"messages": [{"seq": 5, "data": {"a": 1}}], "next": 6})", 0));
    EXPECT_FALSE(MessageFeedAnswer::Parse(R"({"messages": [{"seq": 5, "title": 7}], "next": 6})", 0));
    EXPECT_FALSE(MessageFeedAnswer::Parse(R"({"messages": []})", 0));
}

struct PrintableCase {
    std::string text;
    std::size_t limit;
    std::string shown;
};

class LogTextTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(LogTextTest, ControlCharactersAreEscapedAndLongTextsCut) {
    EXPECT_EQ(engine::LogText::Printable(GetParam().text, GetParam().limit), GetParam().shown);
}

// The limit counts bytes of the original text. Ten letters cut at 4 leave 6 bytes over; in the "é"
// case byte 4 is the first half of the letter, so the cut moves back to 3 and leaves 6 - 3 = 3.
// Backslashes are doubled so that a typed "\n" differs from an escaped line end. The bytes c2 9b
// are one control character, U+009B, and are shown as such.
INSTANTIATE_TEST_SUITE_P(
    Log, LogTextTest,
    ::testing::Values(PrintableCase{"Hello", 200, "Hello"},
                      PrintableCase{"two\nlines\r\tand \\", 200, "two\\nlines\\r\\tand \\\\"},
                      PrintableCase{"\x1b[31mred", 200, "\\x1b[31mred"},
                      PrintableCase{"C1 \xc2\x9b here", 200, "C1 \\u009b here"},
                      PrintableCase{"abcdefghij", 4, "abcd... (6 more bytes)"},
                      // Never cut inside a character: "é" is two bytes.
                      PrintableCase{"abc\xc3\xa9z", 4, "abc... (3 more bytes)"},
                      PrintableCase{"Привет", 200, "Привет"}));

// ---- The install's account ----

TEST(ServicesAccount, IsStoredForThePlayerAloneAndReadBackOnlyWhenWellFormed) {
    const fs::path file = TempFile("account.json");
    const ServicesAccount account{std::string(32, 'a'), std::string(64, 'b')};
    ASSERT_TRUE(account.Save(file));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets the owner read and write and gives nobody else
    // access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto read = ServicesAccount::Load(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->installId, account.installId);
    EXPECT_EQ(read->token, account.token);
    // Valid JSON with the right keys, so it is the values themselves that get it refused.
    Write(file, R"({"installId": "short", "token": "x"})");
    EXPECT_FALSE(ServicesAccount::Load(file));
    fs::remove(file);
}

// ---- Analytics upload ----

TEST(AnalyticsBatch, WholeLinesAreReadWithTheirNumbersAndOnlyEventsAreSent) {
    const fs::path file = TempFile("analytics.jsonl");
    // Four lines: an event, one that is no JSON, another event, and one without its line end.
    Write(file, "{\"event\": \"a\"}\nnot json\n{\"event\": \"b\"}\n{\"event\": \"c");
    const AnalyticsBatch batch = AnalyticsBatch::Read(file, {});
    ASSERT_EQ(batch.sent.size(), 2u);
    EXPECT_EQ(batch.events[0]["seq"], 1);
    EXPECT_EQ(batch.events[0]["line"]["event"], "a");
    EXPECT_EQ(batch.events[1]["seq"], 3);
    // The line still being written waits.
    EXPECT_EQ(batch.end.seq, 3);
    const auto partly = batch.Acknowledged(1);
    ASSERT_TRUE(partly);
    EXPECT_EQ(partly->seq, 1);
    EXPECT_EQ(batch.Acknowledged(3), batch.end);
    EXPECT_FALSE(batch.Acknowledged(2));
    EXPECT_FALSE(batch.Acknowledged(9));
    // Reading from the end finds no whole line and leaves the position where it was, so the
    // unfinished line can still be read once it is complete.
    const AnalyticsBatch rest = AnalyticsBatch::Read(file, batch.end);
    EXPECT_TRUE(rest.Empty());
    EXPECT_EQ(rest.end, batch.end);
    fs::remove(file);
}

TEST(AnalyticsBatch, ABatchHoldsAtMostFiveHundredEventsAndThePositionSurvivesARestart) {
    const fs::path file = TempFile("many.jsonl"), position = TempFile("position.json");
    std::string lines;
    // One event more than a batch holds, so the second read must return exactly the last one,
    // number 501.
    for (int i = 0; i < 501; ++i) lines += "{\"event\": \"e" + std::to_string(i) + "\"}\n";
    Write(file, lines);
    const AnalyticsBatch first = AnalyticsBatch::Read(file, {});
    EXPECT_EQ(first.sent.size(), AnalyticsBatch::kMaxEvents);
    ASSERT_TRUE(first.end.Store(position));
    // The position goes through its file, as it would between two runs of the game; a wrong one
    // would repeat or lose events.
    const AnalyticsBatch second = AnalyticsBatch::Read(file, AnalyticsPosition::Load(position));
    ASSERT_EQ(second.sent.size(), 1u);
    EXPECT_EQ(second.events[0]["seq"], 501);
    fs::remove(file);
    fs::remove(position);
}

TEST(AnalyticsClient, ALineCutShortByAStopIsNotJoinedToTheNextEvent) {
    const fs::path file = TempFile("torn.jsonl");
    Write(file, "{\"event\": \"a\"}\n{\"event\": \"cut");
    AnalyticsClient::UseFile(file);
    AnalyticsClient::LogEvent("after_restart");
    // The client's file is shared by the whole process, so it is let go before the batch reads it
    // and later tests log.
    AnalyticsClient::UseFile({});
    const AnalyticsBatch batch = AnalyticsBatch::Read(file, {});
    ASSERT_EQ(batch.sent.size(), 2u);
    // The torn line keeps number 2 and is passed over, which puts the new event at 3.
    EXPECT_EQ(batch.events[1]["seq"], 3);
    EXPECT_EQ(batch.events[1]["line"]["event"], "after_restart");
    fs::remove(file);
}

}  // namespace
