#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/SqlDatabase.h"

struct sqlite3;

namespace server {

// The store in one SQLite file in WAL mode (or in memory), reached through one connection
// that requests take turns on: each statement takes microseconds, and SQLite writes one at a
// time whatever the number of connections.
class SqliteDatabase : public SqlDatabase {
public:
    // Throws SqlError when the file cannot be opened as a database.
    explicit SqliteDatabase(const std::string& file);
    ~SqliteDatabase() override;

    const SqlDialect& Dialect() const override;
    void WithSession(const std::function<void(SqlSession&)>& work) override;

private:
    class Session;
    std::mutex turn_;
    std::unique_ptr<Session> session_;
};

}  // namespace server
