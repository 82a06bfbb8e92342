#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace server {

// The store in PostgreSQL through libpq, for a studio that runs several server processes
// behind a load balancer. A few connections are opened as requests need them and kept; a
// connection found broken is reset before its next use.
class PostgresDatabase : public SqlDatabase {
public:
    static constexpr size_t kMaxConnections = 8;

    // `address` is a libpq connection address ("postgresql://user@host/db",
    // "postgresql:///db?host=/run/sock"). Throws SqlError when no connection can be made;
    // the message never holds the address (it may carry a password).
    explicit PostgresDatabase(const std::string& address);
    ~PostgresDatabase() override;

    const SqlDialect& Dialect() const override;
    void WithSession(const std::function<void(SqlSession&)>& work) override;

private:
    class Session;
    std::unique_ptr<Session> Take();
    void Give(std::unique_ptr<Session> session);

    std::string address_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Session>> idle_;
    size_t opened_ = 0;
};

}  // namespace server
