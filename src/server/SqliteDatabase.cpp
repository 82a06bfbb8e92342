/*
 * Runs the store's SQL on a single SQLite connection that callers use one at a time. WithSession
 * takes the mutex and hands the session to the work, whose calls to Run look up or compile the
 * statement, bind the values and copy the rows out as text. Compiled statements stay cached until
 * the session closes. Failures reported by SQLite while opening, compiling, binding or stepping
 * are thrown as SqlError.
 */
#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <map>

namespace server {

class SqliteDatabase::Session : public SqlSession {
public:
    explicit Session(const std::string& file) {
        // NOMUTEX turns off SQLite's own locking of the connection, so the turn taken in
        // WithSession is what keeps two threads from using it at once.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // A failed open can still leave a handle that must be closed. The message belongs to
            // that handle, so it is copied first.
            const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw SqlError("cannot open " + file + ": " + reason);
        }
        // Another process on the same file (an operator's sqlite3 shell) waits instead of failing.
        sqlite3_busy_timeout(db_, 5000);
        Run("PRAGMA journal_mode=WAL", {});
        // In WAL mode NORMAL syncs at checkpoints instead of at each commit: a power cut may lose
        // the latest commits but does not corrupt the file.
        Run("PRAGMA synchronous=NORMAL", {});
    }

    ~Session() override {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // some.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
        sqlite3_stmt* statement = Prepared(sql);
        // A cached statement may have been run before. It takes new bindings only after a reset,
        // and a reset keeps the old values, so they are cleared separately; a placeholder given no
        // value is then NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < values.size(); ++i) Bind(statement, i + 1, values[i]);
        SqlRows result;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string>& row = result.rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        if (step != SQLITE_DONE) {
            const std::string reason = sqlite3_errmsg(db_);
            sqlite3_reset(statement);
            throw SqlError(reason);
        }
        // Meaningful only after an INSERT, UPDATE or DELETE: a SELECT leaves the count of the
        // write before it.
        result.changed = sqlite3_changes(db_);
        sqlite3_reset(statement);
        return result;
    }

protected:
    // Takes the write lock at once: a read that later writes could otherwise meet a newer
    // snapshot and fail.
    std::string BeginWriting() const override { return "BEGIN IMMEDIATE"; }

private:
    sqlite3_stmt* Prepared(const std::string& sql) {
        // The key is the whole SQL text, so values belong in parameters; written into the text,
        // each new value would add another entry.
        if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
            throw SqlError(sqlite3_errmsg(db_));
        statements_.emplace(sql, statement);
        return statement;
    }

    // The statement's "$N" placeholder takes the Nth value.
    void Bind(sqlite3_stmt* statement, size_t number, const SqlValue& value) {
        // SQLite treats "$1" as a name and numbers names by first appearance: in "SET a = $2 WHERE
        // b = $1", $2 has index 1. Hence the lookup; a value whose name the statement lacks is
        // skipped.
        const int index = sqlite3_bind_parameter_index(statement, ("$" + std::to_string(number)).c_str());
        if (index == 0) return;
        const int bound =
            std::holds_alternative<int64_t>(value)
                ? sqlite3_bind_int64(statement, index, std::get<int64_t>(value))
                : sqlite3_bind_text(statement, index, std::get<std::string>(value).data(),
                                    static_cast<int>(std::get<std::string>(value).size()), SQLITE_TRANSIENT);
        if (bound != SQLITE_OK) throw SqlError(sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

SqliteDatabase::SqliteDatabase(const std::string& file) : session_(std::make_unique<Session>(file)) {}

SqliteDatabase::~SqliteDatabase() = default;

const SqlDialect& SqliteDatabase::Dialect() const {
    // With no scores the expression gives 0 + 1 = 1, and after a highest order of 41 it gives 42.
    // The index lets SQLite find that maximum without scanning the table.
    static const SqlDialect dialect{"MAX", "(SELECT COALESCE(MAX(achieved), 0) + 1 FROM scores)",
                                    "CREATE INDEX IF NOT EXISTS scores_by_order ON scores (achieved)", ""};
    return dialect;
}

void SqliteDatabase::WithSession(const std::function<void(SqlSession&)>& work) {
    // Held until the work returns, so a transaction is never mixed with another caller's
    // statements. The work must not call WithSession again, as the mutex is not recursive.
    const std::lock_guard<std::mutex> turn(turn_);
    work(*session_);
}

}  // namespace server
