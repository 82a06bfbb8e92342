#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/AnalyticsBatch.h"
#include "server/FeedMessage.h"
#include "server/SqlDatabase.h"

namespace server {

// One row of a leaderboard as it is shown.
struct BoardEntry {
    int64_t rank = 0;
    std::string name;
    std::string country;
    int64_t score = 0;
};

struct BoardPage {
    std::vector<BoardEntry> entries;
    int64_t total = 0;  // installs with a score on the board
};

// An install's place on a board; rank 0 when it has no score there.
struct BoardStanding {
    int64_t rank = 0;
    int64_t score = 0;
    int64_t total = 0;
};

struct StoredEvents {
    int64_t stored = 0;
    int64_t duplicates = 0;
};

// What the game's services keep: installs (with their tokens' SHA-256 only), one best score per
// install and board, analytics lines once per install and line number, and each topic's
// messages. Schema made on opening; every statement takes its values as parameters. Safe to
// use from many threads. Database failures throw SqlError.
class ServiceStore {
public:
    explicit ServiceStore(std::unique_ptr<SqlDatabase> database);

    // "sqlite:FILE", "sqlite::memory:" or a "postgresql://" address.
    static std::unique_ptr<ServiceStore> Open(const std::string& storage);
    // The storage as it may be logged: a PostgreSQL address is reduced to its scheme, since
    // it may carry a password.
    static std::string Describe(const std::string& storage);

    void AddInstall(const std::string& installId, const std::string& tokenHash);
    std::optional<std::string> InstallOfToken(const std::string& tokenHash);
    std::optional<std::string> TokenHashOf(const std::string& installId);

    // Keeps the install's best on the board (an equal score later keeps the earlier one's
    // place); the name and country shown are the latest. Gives the best's standing.
    BoardStanding SubmitScore(const std::string& board, const std::string& installId, int64_t score,
                              const std::string& name, const std::string& country);
    // The best `limit` entries; of equal scores the earlier reached ranks better.
    BoardPage TopScores(const std::string& board, int limit);
    BoardStanding StandingOf(const std::string& board, const std::string& installId);

    // Each (install, seq) is kept once; a line sent again counts as a duplicate.
    StoredEvents StoreEvents(const std::string& installId, const std::vector<AnalyticsEvent>& events);

    // The message's seq in its topic (1, 2, ...).
    int64_t Publish(const std::string& topic, const FeedMessage& message);
    // Messages of the topic with seq >= `from`, oldest first.
    std::vector<FeedMessage> MessagesFrom(const std::string& topic, int64_t from, int limit);
    // The seq the topic's next message will get.
    int64_t NextSeq(const std::string& topic);

private:
    void CreateSchema();
    int64_t RankOf(SqlSession& session, const std::string& board, int64_t best, int64_t achieved);
    int64_t TotalOf(SqlSession& session, const std::string& board);

    std::unique_ptr<SqlDatabase> database_;
};

}  // namespace server
