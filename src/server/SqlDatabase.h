#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

// A statement's parameter: every value from a client reaches the database only as one.
using SqlValue = std::variant<int64_t, std::string>;

struct SqlRows {
    std::vector<std::vector<std::string>> rows;  // each value as text; NULL as ""
    int64_t changed = 0;                          // rows an INSERT/UPDATE touched
};

// A database failure (unreachable, full, a constraint): the request that met it is answered
// 503 and the services go on.
struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One connection, held by one thread for the span of a piece of work. Statements are written
// with $1, $2, ... placeholders and their values given apart.
class SqlSession {
public:
    virtual ~SqlSession() = default;
    virtual SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;

    // Runs `work` inside a transaction, rolled back when it throws.
    void InTransaction(const std::function<void()>& work);

protected:
    // The statement that opens a transaction which will write.
    virtual std::string BeginWriting() const { return "BEGIN"; }
};

// How the two engines differ in the little SQL the store writes.
struct SqlDialect {
    std::string greatest;         // "MAX" (SQLite) or "GREATEST" (PostgreSQL) of two values
    std::string nextScoreOrder;   // an expression giving a value above every score's order so far
    std::string createScoreOrder; // the statement that prepares nextScoreOrder, or empty
    std::string schemaLock;       // a statement that makes schema creation one at a time, or empty
};

// The store's database: SQLite or PostgreSQL.
class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    virtual const SqlDialect& Dialect() const = 0;
    // Runs `work` on a connection of its own (waiting for one when all are busy).
    virtual void WithSession(const std::function<void(SqlSession&)>& work) = 0;
};

}  // namespace server
