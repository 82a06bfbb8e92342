/*
 * Follows promoted games from the settings to what a client receives: the JSON list, the video
 * bytes and the ad_inhouse text inside the configuration. Tests of the routes start the services
 * and ask over HTTP, while the composed text can be had from a host that was never started. The
 * settings tests parse JSON text alone and check either the resulting fields or the reason for a
 * refusal.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "server/PromotionCatalog.h"
#include "server_test_support.h"

namespace server::testing {
namespace {

// Reads in binary mode, so no line-end translation can alter the video bytes. A file that cannot
// be opened gives an empty string, not an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(ServiceConfig::ResolveDataPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The ids 3 and 5 leave a gap at 4, which the video test asks for as an unknown one. The video
// paths must lead to readable files, since the services read them at start.
ServiceConfig TwoPromotions() {
    ServiceConfig config;
    config.promotions = {{3, "Pyramid Painter", "https://play.example.org/store/apps/pyramid", "data/Promotions/3.mp4"},
                         {5, "Lantern Sketch", "https://play.example.org/store/apps/lantern", "data/Promotions/5.mp4"}};
    return config;
}

TEST(Promotions, ListsThePromotedGamesWithVideosUnderTheServicesAddress) {
    const RunningServices services(TwoPromotions(), {});
    const httplib::Result answer = services.Client().Get("/promotions");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // No publicUrl is set, so the expected addresses carry the loopback host and the port these
    // services listen on.
    const std::string base = "http://127.0.0.1:" + std::to_string(services.Port());
    const auto expected = nlohmann::json::parse(R"({"promotions": [
        {"ID": 3, "videoUrl": ")" + base + R"(/promotions/3.mp4", "GameUrl": "https://play.example.org/store/apps/pyramid", "NameGame": "Pyramid Painter"},
        {"ID": 5, "videoUrl": ")" + base + R"(/promotions/5.mp4", "GameUrl": "https://play.example.org/store/apps/lantern", "NameGame": "Lantern Sketch"}]})");
    // Comparing parsed values leaves key order and spacing free, but the order of the two
    // promotions still counts.
    EXPECT_EQ(nlohmann::json::parse(answer->body), expected);
}

TEST(Promotions, ServesEachVideoAndRefusesUnknownOnes) {
    const RunningServices services(TwoPromotions(), {});
    httplib::Client client = services.Client();
    const httplib::Result video = client.Get("/promotions/5.mp4");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status, 200);
    EXPECT_EQ(video->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(video->body, FileBytes("data/Promotions/5.mp4"));
    // An id in the gap, one too large for 32 bits, one that is no number, a path running on past
    // the file name and a negative id. Each must end in 404 with a JSON error.
    for (const char* path : {"/promotions/4.mp4", "/promotions/99999999999.mp4", "/promotions/x.mp4",
                             "/promotions/3.mp4/..", "/promotions/-3.mp4"}) {
        const httplib::Result missing = client.Get(path);
        // An httplib result is false when no answer came at all, so a dropped connection is
        // reported apart from a wrong status.
        ASSERT_TRUE(missing) << path;
        EXPECT_EQ(missing->status, 404) << path;
        EXPECT_TRUE(nlohmann::json::parse(missing->body).contains("error")) << path;
    }
}

TEST(Promotions, ComposeTheGamesRemoteList) {
    ServiceConfig config = TwoPromotions();
    // A public address takes the place of the host and port. The host is never started here, so it
    // has no port to offer.
    config.publicUrl = "https://promo.example.org";
    ServiceHost host(config, {});
    // An entry is id, video address, game address and name joined by "-", and entries are joined
    // by ";" with none after the last. These separators are why the settings refuse both
    // characters further down.
    EXPECT_EQ(host.AdInhouse(),
              "3-https://promo.example.org/promotions/3.mp4-https://play.example.org/store/apps/pyramid-Pyramid Painter;"
              "5-https://promo.example.org/promotions/5.mp4-https://play.example.org/store/apps/lantern-Lantern Sketch");
    // Without promotions the text is empty, with no stray separators.
    EXPECT_EQ(ServiceHost(ServiceConfig{}, {}).AdInhouse(), "");
}

TEST(Promotions, TheConfigurationCarriesTheListUnlessItsSettingsHaveOne) {
    const RunningServices composed(TwoPromotions(), {});
    const httplib::Result answer = composed.Client().Get("/config?app=org.doodleatlas.game");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const std::string base = "http://127.0.0.1:" + std::to_string(composed.Port());
    EXPECT_EQ(nlohmann::json::parse(answer->body)["values"]["ad_inhouse"],
              "3-" + base + "/promotions/3.mp4-https://play.example.org/store/apps/pyramid-Pyramid Painter;5-" + base +
                  "/promotions/5.mp4-https://play.example.org/store/apps/lantern-Lantern Sketch");

    ServiceConfig own = TwoPromotions();
    // An ad_inhouse value in the settings replaces the composed list as a whole, so neither 3 nor
    // 5 shows up in it. The adduration value shows that other settings pass through beside it.
    own.remoteConfig = {{"ad_inhouse", "7-https://a.org/7.mp4-https://b.org/g-Own"}, {"adduration", "45"}};
    const RunningServices set(own, {});
    const auto values = nlohmann::json::parse(set.Client().Get("/config?app=org.doodleatlas.game")->body)["values"];
    EXPECT_EQ(values["ad_inhouse"], "7-https://a.org/7.mp4-https://b.org/g-Own");
    EXPECT_EQ(values["adduration"], "45");

    // With neither promotions nor a value of its own, the key is left out instead of being sent
    // empty.
    const RunningServices none(ServiceConfig{}, {});
    EXPECT_FALSE(nlohmann::json::parse(none.Client().Get("/config?app=org.doodleatlas.game")->body)["values"].contains(
        "ad_inhouse"));
}

TEST(Promotions, AVideoThatCannotBeReadStopsTheServicesAtStart) {
    ServiceConfig config = TwoPromotions();
    // The first promotion stays readable, so one bad video is enough to stop the start.
    config.promotions[1].video = "data/Promotions/missing.mp4";
    // Port 0 lets the system pick a free port, so the -1 below cannot come from a port already in
    // use.
    config.port = 0;
    ServiceHost::Log()->set_level(spdlog::level::off);
    ServiceHost host(config, {});
    EXPECT_EQ(host.Start(), -1);
}

TEST(PromotionSettings, ReadsThePromotionsAndThePublicAddress) {
    ServiceConfig config;
    // FromJsonText returns an empty string on success and the reason otherwise. The closing slash
    // of publicUrl is dropped, so paths beginning with a slash can be appended without doubling
    // it.
    ASSERT_EQ(ServiceConfig::FromJsonText(R"({"publicUrl": "http://192.168.1.9:8080/",
        "promotions": [{"id": 3, "name": "Pyramid Painter", "gameUrl": "https://example.org/p", "video": "data/Promotions/3.mp4"}]})",
                                          config),
              "");
    EXPECT_EQ(config.publicUrl, "http://192.168.1.9:8080");
    ASSERT_EQ(config.promotions.size(), 1u);
    EXPECT_EQ(config.promotions[0].id, 3);
    EXPECT_EQ(config.promotions[0].name, "Pyramid Painter");
    EXPECT_EQ(config.promotions[0].gameUrl, "https://example.org/p");
    EXPECT_EQ(config.promotions[0].video, "data/Promotions/3.mp4");
}

// The reason is a fragment looked for inside the message, so the wording around it may change
// without breaking a case.
struct RefusedCase {
    const char* settings;
    const char* reason;
};

class PromotionSettingsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PromotionSettingsRefused, NamesWhatIsWrong) {
    ServiceConfig config;
    const std::string error = ServiceConfig::FromJsonText(GetParam().settings, config);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    // A refused text leaves no promotions behind, not even the valid first entry in the case where
    // an id is listed twice.
    EXPECT_TRUE(config.promotions.empty());
}

// The javascript case needs the raw-string delimiter x, because its text contains a closing
// parenthesis followed by a quote, which would end a plain raw string early.
INSTANTIATE_TEST_SUITE_P(
    Promotions, PromotionSettingsRefused,
    ::testing::Values(
        RefusedCase{R"({"promotions": [{"id": 3, "gameUrl": "https://play-store.example.org/", "video": "v.mp4"}]})",
                    "contains \"-\""},
        RefusedCase{R"({"promotions": [{"id": 3, "name": "Draw; Win", "gameUrl": "https://a.org/", "video": "v.mp4"}]})",
                    "contains \";\""},
        RefusedCase{R"({"publicUrl": "http://doodle-atlas.example.org"})", "contains \"-\""},
        RefusedCase{R"x({"promotions": [{"id": 3, "gameUrl": "javascript:alert(1)", "video": "v.mp4"}]})x",
                    "http:// or https://"},
        RefusedCase{R"({"promotions": [{"id": -1, "gameUrl": "https://a.org/", "video": "v.mp4"}]})", "integer from 0"},
        RefusedCase{R"({"promotions": [{"id": 3, "gameUrl": "https://a.org/", "video": "v.mp4"},
                                       {"id": 3, "gameUrl": "https://b.org/", "video": "w.mp4"}]})",
                    "listed twice"},
        RefusedCase{R"({"promotions": [{"id": 3, "gameUrl": "https://a.org/", "video": "v.mp4", "poster": "p"}]})",
                    "unknown setting \"promotions[0].poster\""},
        RefusedCase{R"({"promotions": [{"id": 3, "gameUrl": "https://a.org/"}]})", "needs"},
        RefusedCase{R"({"promotions": {"id": 3}})", "must be a list"}));

}  // namespace
}  // namespace server::testing
