/*
 * Runs SQL on a small pool of libpq connections shared by the calling threads. WithSession takes a
 * session, lends it to the work and gives it back; the session sends each statement and copies the
 * result into plain strings. The idle list and the count of opened connections are shared under
 * one mutex, and a thread waits on the condition variable when neither an idle session nor room
 * for a new one is left.
 */
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

namespace server {
namespace {

constexpr Oid kInt8 = 20;
constexpr Oid kText = 25;

// "IF NOT EXISTS" notices and the like would go to standard error.
void IgnoreNotice(void*, const char*) {}

}  // namespace

class PostgresDatabase::Session : public SqlSession {
public:
    explicit Session(const std::string& address) : connection_(PQconnectdb(address.c_str())) {
        if (!connection_) throw SqlError("PostgreSQL: out of memory");
        if (PQstatus(connection_) != CONNECTION_OK) {
            const std::string reason = PQerrorMessage(connection_);
            PQfinish(connection_);
            throw SqlError("cannot connect to PostgreSQL: " + reason);
        }
        PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
    }

    ~Session() override { PQfinish(connection_); }

    // A connection the server dropped (restart, fail-over) is made again.
    void Revive() {
        // PQstatus asks nothing of the server; it tells what the connection's last use found.
        if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
    }

    // Values travel apart from the SQL text, as strings with a declared type, so they need no
    // quoting.
    SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
        std::vector<std::string> texts;
        std::vector<Oid> types;
        texts.reserve(values.size());
        for (const SqlValue& value : values) {
            const bool number = std::holds_alternative<int64_t>(value);
            texts.push_back(number ? std::to_string(std::get<int64_t>(value)) : std::get<std::string>(value));
            types.push_back(number ? kInt8 : kText);
        }
        std::vector<const char*> pointers;
        // Pointers are taken only once `texts` is complete: a string moved by a growing vector
        // would leave its c_str() dangling.
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), types.data(),
                                        pointers.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // A null result counts as a fatal error, and its reason is then found only on the
            // connection. The text is copied before PQclear frees it.
            const std::string reason = result ? PQresultErrorMessage(result) : PQerrorMessage(connection_);
            PQclear(result);
            throw SqlError(reason);
        }
        SqlRows rows;
        for (int r = 0; r < PQntuples(result); ++r) {
            std::vector<std::string>& row = rows.rows.emplace_back();
            // PQgetvalue gives an empty string for an SQL NULL, so the two look the same to the
            // caller.
            for (int c = 0; c < PQnfields(result); ++c) row.emplace_back(PQgetvalue(result, r, c));
        }
        // The count is empty for commands such as CREATE, which std::stoll would reject with an
        // exception.
        const std::string changed = PQcmdTuples(result);
        rows.changed = changed.empty() ? 0 : std::stoll(changed);
        PQclear(result);
        return rows;
    }

private:
    PGconn* connection_;
};

PostgresDatabase::PostgresDatabase(const std::string& address) : address_(address) {
    Give(Take());  // fails here, at start, when the server cannot be reached
}

// Defined here because destroying the idle sessions needs the complete Session type.
PostgresDatabase::~PostgresDatabase() = default;

const SqlDialect& PostgresDatabase::Dialect() const {
    static const SqlDialect dialect{"GREATEST", "nextval('score_order')", "CREATE SEQUENCE IF NOT EXISTS score_order",
                                      "SELECT pg_advisory_xact_lock(19190119)"};
    return dialect;
}

std::unique_ptr<PostgresDatabase::Session> PostgresDatabase::Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || opened_ < kMaxConnections; });
    if (!idle_.empty()) {
        std::unique_ptr<Session> session = std::move(idle_.back());
        idle_.pop_back();
        // Reviving may wait on the network, so other threads must not be held at the mutex
        // meanwhile.
        lock.unlock();
        session->Revive();
        return session;
    }
    // The place is counted before connecting, without the lock, so that threads arriving meanwhile
    // cannot pass kMaxConnections. A failed connection gives its place back and wakes one waiter.
    ++opened_;
    lock.unlock();
    try {
        return std::make_unique<Session>(address_);
    } catch (...) {
        const std::lock_guard<std::mutex> relock(mutex_);
        --opened_;
        returned_.notify_one();
        throw;
    }
}

void PostgresDatabase::Give(std::unique_ptr<Session> session) {
    const std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(session));
    returned_.notify_one();
}

void PostgresDatabase::WithSession(const std::function<void(SqlSession&)>& work) {
    std::unique_ptr<Session> session = Take();
    // The session goes back after a failure too; otherwise its place would stay counted, and after
    // eight such failures Take would wait forever.
    try {
        work(*session);
    } catch (...) {
        Give(std::move(session));
        throw;
    }
    Give(std::move(session));
}

}  // namespace server
