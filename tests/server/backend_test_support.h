#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server_test_support.h"
#include "throwaway_postgres.h"

namespace server::testing {

// An answer of the game's services: its status and its JSON body (null when not JSON).
struct Answer {
    int status = 0;
    nlohmann::json body;
};

struct Account {
    std::string installId;
    std::string token;
};

// The real services on a free loopback port with a store of their own, and a client that
// speaks JSON to them.
class Backend {
public:
    explicit Backend(ServiceConfig config = {}) : services_(std::move(config), recognizer::ClassifierLoad{}) {}

    bool Running() const { return services_.Port() > 0; }
    int Port() const { return services_.Port(); }

    Answer Get(const std::string& path, const std::string& token = "") const {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return Of(services_.Client().Get(path, headers));
    }

    Answer Post(const std::string& path, const std::string& body, const std::string& token = "") const {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return Of(services_.Client().Post(path, headers, body, "application/json"));
    }

    Account SignIn() const {
        const Answer answer = Post("/signin", "{}");
        EXPECT_EQ(answer.status, 200) << answer.body;
        return {answer.body.value("installId", ""), answer.body.value("token", "")};
    }

private:
    static Answer Of(const httplib::Result& result) {
        if (!result) return {-1, nullptr};
        return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
    }

    RunningServices services_;
};

enum class StoreKind { SqliteFile, PostgreSql };

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::SqliteFile ? "SQLite" : "PostgreSQL";
}

// A test run once on an SQLite file and once on a throwaway PostgreSQL server's new database;
// the PostgreSQL run is skipped, saying why, when that server cannot be had. The services are
// started on the store before each test.
class OnEachStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void ChooseStore() {
        if (GetParam() == StoreKind::SqliteFile) {
            storage_ = "sqlite:" + folder_.File("services.sqlite3");
            return;
        }
        ThrowawayPostgres& postgres = ThrowawayPostgres::Shared();
        if (!postgres.Available()) GTEST_SKIP() << "PostgreSQL cases skipped: " << postgres.Problem();
        storage_ = postgres.NewDatabase();
        ASSERT_NE(storage_, "") << "no new database on the throwaway PostgreSQL server";
    }

    void SetUp() override {
        ChooseStore();
        if (!IsSkipped() && !HasFatalFailure()) backend_ = Start();
    }

    // The services on this test's store, with the given settings.
    std::unique_ptr<Backend> Start(ServiceConfig config = {}) const {
        config.storage = storage_;
        auto backend = std::make_unique<Backend>(std::move(config));
        EXPECT_TRUE(backend->Running());
        return backend;
    }

    TempFolder folder_;
    std::string storage_;
    std::unique_ptr<Backend> backend_;  // the services on this test's store, default settings
};

}  // namespace server::testing
