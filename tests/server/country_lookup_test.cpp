#include <gtest/gtest.h>

#include "server/CountryLookupService.h"
#include "server_test_support.h"

namespace server::testing {
namespace {

nlohmann::json LookUp(const RunningServices& services) {
    const httplib::Result answer = services.Client().Get("/json/");
    EXPECT_TRUE(answer);
    // ASSERT macros cannot be used in a function that returns a value, hence the plain return. The
    // null JSON then fails the caller's comparison too.
    if (!answer) return {};
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    return nlohmann::json::parse(answer->body);
}

TEST(CountryLookup, AnswersTheDefaultCountry) {
    EXPECT_EQ(LookUp(RunningServices(ServiceConfig{}, {})),
              (nlohmann::json{{"country", "United States"}, {"countryCode", "US"}}));
    ServiceConfig config;
    config.defaultCountry = {"Japan", "JP"};
    // The listed address is not the loopback one the request comes from, so Japan must be answered
    // and not Germany.
    config.countriesByAddress["10.1.2.3"] = {"Germany", "DE"};
    EXPECT_EQ(LookUp(RunningServices(config, {})), (nlohmann::json{{"country", "Japan"}, {"countryCode", "JP"}}));
}

TEST(CountryLookup, AnswersByTheClientsAddress) {
    ServiceConfig config;
    config.countriesByAddress["127.0.0.1"] = {"Viet Nam", "VN"};
    EXPECT_EQ(LookUp(RunningServices(config, {})), (nlohmann::json{{"country", "Viet Nam"}, {"countryCode", "VN"}}));
}

TEST(CountryLookup, OtherAddressesGetTheDefault) {
    const CountryLookupService lookup({"Brazil", "BR"}, {{"192.168.1.20", {"Russia", "RU"}}});
    EXPECT_EQ(lookup.Answer("192.168.1.20").countryCode, "RU");
    EXPECT_EQ(lookup.Answer("192.168.1.2").countryCode, "BR");
    EXPECT_EQ(lookup.Answer("").countryCode, "BR");
}

TEST(ServiceSettings, ReadsEveryKeyOfTheFile) {
    ServiceConfig config;
    const std::string error = ServiceConfig::FromJsonText(R"({
        "host": "0.0.0.0", "port": 9001, "workers": 3,
        "model": "m.bin", "classes": "c.txt", "guesses": 5,
        "country": {"country": "Thailand", "countryCode": "TH"},
        "countriesByAddress": {"10.0.0.5": {"country": "Korea", "countryCode": "KR"}}
    })", config);
    ASSERT_EQ(error, "");
    EXPECT_EQ(config.host, "0.0.0.0");
    EXPECT_EQ(config.port, 9001);
    EXPECT_EQ(config.workers, 3);
    EXPECT_EQ(config.modelPath, "m.bin");
    EXPECT_EQ(config.classesPath, "c.txt");
    EXPECT_EQ(config.guesses, 5);
    EXPECT_EQ(config.defaultCountry.countryCode, "TH");
    EXPECT_EQ(config.countriesByAddress.at("10.0.0.5").country, "Korea");
}

TEST(ServiceSettings, KeepsDefaultsForMissingKeys) {
    ServiceConfig config;
    // Zero is a port value like others here, not a sign that the key is missing; otherwise the
    // default 8080 would remain.
    ASSERT_EQ(ServiceConfig::FromJsonText(R"({"port": 0})", config), "");
    EXPECT_EQ(config.port, 0);
    EXPECT_EQ(config.host, "127.0.0.1");
    EXPECT_EQ(config.modelPath, "data/recognizer/doodle_model.bin");
    EXPECT_EQ(config.classesPath, "data/recognizer/classes.txt");
    EXPECT_EQ(config.guesses, 10);
    EXPECT_EQ(config.defaultCountry.countryCode, "US");
}

TEST(ServiceSettings, RefusesBrokenFilesAndLeavesTheSettingsAlone) {
    for (const char* text : {"{", "[]", R"({"prot": 8080})", R"({"port": "8080"})", R"({"port": 70000})",
                             R"({"workers": 0})", R"({"country": {"country": "Nowhere"}})",
                             R"({"countriesByAddress": {"1.2.3.4": "DE"}})", R"({"host": 1, "port": 1})"}) {
        SCOPED_TRACE(text);
        ServiceConfig config;
        EXPECT_NE(ServiceConfig::FromJsonText(text, config), "");
        // The last text pairs a bad host with a valid port 1. The port must still be 8080, so a
        // text refused for one key may not leave its other keys behind.
        EXPECT_EQ(config.port, 8080);
    }
    ServiceConfig config;
    EXPECT_NE(ServiceConfig::LoadFile("/nonexistent/services.json", config), "");
}

}  // namespace
}  // namespace server::testing
