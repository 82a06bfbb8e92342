/*
 * Keeps installs, scores, analytics lines and topic messages in SQL, sharing its statements
 * between SQLite and PostgreSQL and taking what differs from the database's dialect. Open chooses
 * the database by the address prefix, and the constructor makes the schema before any other member
 * function can run. Methods work inside a WithSession callback, adding a transaction where several
 * writes must stand or fall together. The totals in boards and the last numbers in topics are
 * counters, so they must change in the same transaction as the rows they describe.
 */
#include "server/ServiceStore.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace server {
namespace {

constexpr const char* kSqlitePrefix = "sqlite:";

// Whole seconds since the Unix epoch, used for the stored times; ranking does not depend on it.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Result cells arrive as text. An empty one counts as 0, and text that does not begin with a
// number makes std::stoll throw.
int64_t Number(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsPostgres(const std::string& storage) {
    return storage.rfind("postgresql://", 0) == 0 || storage.rfind("postgres://", 0) == 0;
}

// Run in this order on every opening, so each statement must be harmless when repeated. The insert
// into boards fills in only boards without a row: one with 3 scores and no row gets a total of 3,
// and the next opening leaves it alone. The primary keys of scores, analytics and topics are also
// what the ON CONFLICT clauses below depend on.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS installs (install_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, "
    "created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, install_id TEXT NOT NULL, name TEXT NOT NULL, "
    "country TEXT NOT NULL, best BIGINT NOT NULL, achieved BIGINT NOT NULL, PRIMARY KEY (board, install_id))",
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (board, best DESC, achieved)",
    "CREATE TABLE IF NOT EXISTS analytics (install_id TEXT NOT NULL, seq BIGINT NOT NULL, line TEXT NOT NULL, "
    "received_at BIGINT NOT NULL, PRIMARY KEY (install_id, seq))",
    // How many installs each board holds, counted as they come so that no answer counts them.
    "CREATE TABLE IF NOT EXISTS boards (board TEXT PRIMARY KEY, total BIGINT NOT NULL)",
    "INSERT INTO boards (board, total) SELECT board, COUNT(*) FROM scores "
    "WHERE board NOT IN (SELECT board FROM boards) GROUP BY board",
    "CREATE TABLE IF NOT EXISTS topics (topic TEXT PRIMARY KEY, last_seq BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS messages (topic TEXT NOT NULL, seq BIGINT NOT NULL, title TEXT NOT NULL, "
    "body TEXT NOT NULL, sender TEXT NOT NULL, link TEXT NOT NULL, data TEXT NOT NULL, "
    "published_at BIGINT NOT NULL, PRIMARY KEY (topic, seq))",
};

}  // namespace

ServiceStore::ServiceStore(std::unique_ptr<SqlDatabase> database) : database_(std::move(database)) { CreateSchema(); }

std::unique_ptr<ServiceStore> ServiceStore::Open(const std::string& storage) {
    if (IsPostgres(storage)) return std::make_unique<ServiceStore>(std::make_unique<PostgresDatabase>(storage));
    // The 7 is the length of the prefix, so the two must change together:
    // "sqlite:services.sqlite3" opens "services.sqlite3". SQLite itself takes the name ":memory:"
    // for a database without a file.
    if (storage.rfind(kSqlitePrefix, 0) == 0)
        return std::make_unique<ServiceStore>(
            std::make_unique<SqliteDatabase>(storage == "sqlite::memory:" ? ":memory:" : storage.substr(7)));
    throw SqlError("unknown storage; expected \"sqlite:FILE\" or a \"postgresql://\" address");
}

// Expects an address that Open accepts, since the last case cuts off the prefix without checking
// for it.
std::string ServiceStore::Describe(const std::string& storage) {
    if (IsPostgres(storage)) return "PostgreSQL";
    if (storage == "sqlite::memory:") return "SQLite in memory";
    return "SQLite " + storage.substr(std::string(kSqlitePrefix).size());
}

// An empty schemaLock or createScoreOrder means the dialect has no such step. The lock has to come
// first, before the tables are touched.
void ServiceStore::CreateSchema() {
    database_->WithSession([this](SqlSession& session) {
        session.InTransaction([&] {
            // Several server processes may start at once on one PostgreSQL database.
            if (!database_->Dialect().schemaLock.empty()) session.Run(database_->Dialect().schemaLock);
            for (const char* statement : kSchema) session.Run(statement);
            if (!database_->Dialect().createScoreOrder.empty()) session.Run(database_->Dialect().createScoreOrder);
        });
    });
}

// There is no conflict clause, so an install id or token hash that is already stored makes the
// insert fail instead of replacing the row.
void ServiceStore::AddInstall(const std::string& installId, const std::string& tokenHash) {
    database_->WithSession([&](SqlSession& session) {
        session.Run("INSERT INTO installs (install_id, token_hash, created_at) VALUES ($1, $2, $3)",
                    {installId, tokenHash, Now()});
    });
}

// Takes the hash, not the token. The hash column is unique, so there is at most one row; an
// unknown hash gives an empty result.
std::optional<std::string> ServiceStore::InstallOfToken(const std::string& tokenHash) {
    std::optional<std::string> install;
    database_->WithSession([&](SqlSession& session) {
        const SqlRows found = session.Run("SELECT install_id FROM installs WHERE token_hash = $1", {tokenHash});
        if (!found.rows.empty()) install = found.rows[0][0];
    });
    return install;
}

std::optional<std::string> ServiceStore::TokenHashOf(const std::string& installId) {
    std::optional<std::string> hash;
    database_->WithSession([&](SqlSession& session) {
        const SqlRows found = session.Run("SELECT token_hash FROM installs WHERE install_id = $1", {installId});
        if (!found.rows.empty()) hash = found.rows[0][0];
    });
    return hash;
}

// The rank is one more than the number of better rows. With scores 90, 80 reached first and 80
// reached later, the last one has one higher score and one earlier equal above it, so it ranks 3.
// Both comparisons are strict, which keeps the install's own row out of the count.
int64_t ServiceStore::RankOf(SqlSession& session, const std::string& board, int64_t best, int64_t achieved) {
    // Two range counts, each along the rank index.
    const SqlRows better = session.Run(
        "SELECT (SELECT COUNT(*) FROM scores WHERE board = $1 AND best > $2) + "
        "(SELECT COUNT(*) FROM scores WHERE board = $1 AND best = $2 AND achieved < $3)",
        {board, best, achieved});
    return Number(better.rows[0][0]) + 1;
}

// Reads the kept counter instead of counting scores; a board nobody has submitted to has no row
// and gives 0.
int64_t ServiceStore::TotalOf(SqlSession& session, const std::string& board) {
    const SqlRows total = session.Run("SELECT total FROM boards WHERE board = $1", {board});
    return total.rows.empty() ? 0 : Number(total.rows[0][0]);
}

// Tries to insert and falls back to an update, so the database's key, not an earlier read, decides
// whether the install is new to the board.
BoardStanding ServiceStore::SubmitScore(const std::string& board, const std::string& installId, int64_t score,
                                        const std::string& name, const std::string& country) {
    const SqlDialect& dialect = database_->Dialect();
    const std::string insert =
        "INSERT INTO scores (board, install_id, name, country, best, achieved) VALUES ($1, $2, $3, $4, $5, " +
        dialect.nextScoreOrder + ") ON CONFLICT (board, install_id) DO NOTHING RETURNING best, achieved";
    // The order of reaching a best changes only when the best itself rises.
    const std::string update =
        "UPDATE scores SET name = $3, country = $4, achieved = CASE WHEN $5 > best THEN " + dialect.nextScoreOrder +
        " ELSE achieved END, best = " + dialect.greatest +
        "(best, $5) WHERE board = $1 AND install_id = $2 RETURNING best, achieved";
    // Both statements number their parameters in this order, so a change to one must be made to
    // the other. In the update, "best" on the right-hand side still means the old value. With a
    // best of 80, submitting 80 keeps its place, 95 takes a new one, and 60 changes only the name
    // and country.
    const std::vector<SqlValue> values = {board, installId, name, country, score};
    BoardStanding standing;
    database_->WithSession([&](SqlSession& session) {
        session.InTransaction([&] {
            SqlRows kept = session.Run(insert, values);
            // DO NOTHING returns no row on a conflict, so an empty result means the install
            // already has a score here.
            if (kept.rows.empty()) {
                kept = session.Run(update, values);
            } else {
                // Only a first score raises the total. Doing it in the same transaction keeps the
                // counter equal to the number of score rows.
                session.Run("INSERT INTO boards (board, total) VALUES ($1, 1) "
                            "ON CONFLICT (board) DO UPDATE SET total = boards.total + 1",
                            {board});
            }
            // The standing describes the kept best, not the submitted score: sending 60 against a
            // best of 80 reports 80 and its rank. The queries run inside the transaction, so they
            // see the row just written.
            standing.score = Number(kept.rows.at(0).at(0));
            standing.rank = RankOf(session, board, standing.score, Number(kept.rows[0][1]));
            standing.total = TotalOf(session, board);
        });
    });
    return standing;
}

BoardPage ServiceStore::TopScores(const std::string& board, int limit) {
    BoardPage page;
    database_->WithSession([&](SqlSession& session) {
        const SqlRows best = session.Run(
            "SELECT name, country, best FROM scores WHERE board = $1 ORDER BY best DESC, achieved ASC LIMIT $2",
            {board, int64_t{limit}});
        // The rank is the position in the sorted result, counted from 1 because the size is read
        // before the entry is added. The order matches the one RankOf counts by.
        for (const std::vector<std::string>& row : best.rows)
            page.entries.push_back({static_cast<int64_t>(page.entries.size()) + 1, row[0], row[1], Number(row[2])});
        page.total = TotalOf(session, board);
    });
    return page;
}

// Without a score of its own the install still gets the board's total, while rank and score stay
// 0.
BoardStanding ServiceStore::StandingOf(const std::string& board, const std::string& installId) {
    BoardStanding standing;
    database_->WithSession([&](SqlSession& session) {
        const SqlRows mine =
            session.Run("SELECT best, achieved FROM scores WHERE board = $1 AND install_id = $2", {board, installId});
        if (!mine.rows.empty()) {
            standing.score = Number(mine.rows[0][0]);
            standing.rank = RankOf(session, board, standing.score, Number(mine.rows[0][1]));
        }
        standing.total = TotalOf(session, board);
    });
    return standing;
}

// The batch is stored in one transaction, so a failure part way keeps none of it and the client
// can send it again whole.
StoredEvents ServiceStore::StoreEvents(const std::string& installId, const std::vector<AnalyticsEvent>& events) {
    StoredEvents counts;
    const int64_t now = Now();
    database_->WithSession([&](SqlSession& session) {
        session.InTransaction([&] {
            // Reset inside the callback, so a repeated run would not add to the counts of an
            // abandoned one.
            counts = {};
            for (const AnalyticsEvent& event : events) {
                // A line already stored changes no row. A new batch with seq 1, 2 and 2 gives two
                // stored and one duplicate.
                const SqlRows inserted = session.Run(
                    "INSERT INTO analytics (install_id, seq, line, received_at) VALUES ($1, $2, $3, $4) "
                    "ON CONFLICT (install_id, seq) DO NOTHING",
                    {installId, event.seq, event.line, now});
                (inserted.changed > 0 ? counts.stored : counts.duplicates) += 1;
            }
        });
    });
    return counts;
}

// The upsert starts a topic at 1 and otherwise adds one, returning the new number in the same
// statement. Two publishers to one topic therefore cannot get the same seq, and a rollback takes
// back the number along with the message.
int64_t ServiceStore::Publish(const std::string& topic, const FeedMessage& message) {
    int64_t seq = 0;
    database_->WithSession([&](SqlSession& session) {
        session.InTransaction([&] {
            const SqlRows counted = session.Run(
                "INSERT INTO topics (topic, last_seq) VALUES ($1, 1) "
                "ON CONFLICT (topic) DO UPDATE SET last_seq = topics.last_seq + 1 RETURNING last_seq",
                {topic});
            seq = Number(counted.rows.at(0).at(0));
            session.Run(
                "INSERT INTO messages (topic, seq, title, body, sender, link, data, published_at) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
                {topic, seq, message.title, message.body, message.from, message.link,
                 nlohmann::json(message.data).dump(), Now()});
        });
    });
    return seq;
}

std::vector<FeedMessage> ServiceStore::MessagesFrom(const std::string& topic, int64_t from, int limit) {
    std::vector<FeedMessage> messages;
    database_->WithSession([&](SqlSession& session) {
        const SqlRows found = session.Run(
            "SELECT seq, title, body, sender, link, data FROM messages WHERE topic = $1 AND seq >= $2 "
            "ORDER BY seq LIMIT $3",
            {topic, from, int64_t{limit}});
        // The fields are filled by position, so the selected columns must keep the order of
        // FeedMessage's members. The data column holds the JSON text that Publish wrote.
        for (const std::vector<std::string>& row : found.rows)
            messages.push_back({Number(row[0]), row[1], row[2], row[3], row[4],
                                nlohmann::json::parse(row[5]).get<std::map<std::string, std::string>>()});
    });
    return messages;
}

// Only looks and reserves nothing, so another Publish may take this number first. A last seq of 4
// gives 5, and a topic without messages gives 1.
int64_t ServiceStore::NextSeq(const std::string& topic) {
    int64_t next = 1;
    database_->WithSession([&](SqlSession& session) {
        const SqlRows found = session.Run("SELECT last_seq FROM topics WHERE topic = $1", {topic});
        if (!found.rows.empty()) next = Number(found.rows[0][0]) + 1;
    });
    return next;
}

}  // namespace server
