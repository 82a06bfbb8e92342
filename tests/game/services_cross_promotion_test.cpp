/*
 * Follows a cross-promotion list from its text form to the panel on screen. ZOcrossinstall parses
 * the list, downloads the videos into the data directory and keeps the entries in PlayerPrefs;
 * CrossAdsEvent then shows and hides the panel that plays them. The fixture builds this set of
 * objects in a world with a data directory of its own, and can build it again to imitate a second
 * launch. Downloads go over real loopback HTTP, so a test must let them finish, usually through
 * Receive, before it looks at files or entries. The last tests check the list parser and the
 * stored JSON form alone.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/video/VideoPlayer.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/services/CrossAdsEvent.h"
#include "game/services/CrossAdsList.h"
#include "game/services/CrossAdsPrefab.h"
#include "game/services/ServiceControl.h"
#include "game/services/ZOcrossinstall.h"
#include "server/ServiceHost.h"
#include "loopback_http_server.h"
#include "services_test_world.h"

namespace {

using engine::PlayerPrefs;
namespace fs = std::filesystem;

constexpr const char* kPyramidStore = "https://play.example.org/store/apps/pyramid";
constexpr const char* kLanternStore = "https://play.example.org/store/apps/lantern";

// A file that cannot be opened reads as an empty string, so a comparison with a real clip fails
// instead of throwing.
std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The source file behind the backend's answer, used as the reference for what ends up in the
// cache.
fs::path Clip(int id) { return server::ServiceConfig::ResolveDataPath("data/Promotions/" + std::to_string(id) + ".mp4"); }

// The real services on a free loopback port, promoting two games.
class PromotionServices {
public:
    PromotionServices() {
        server::ServiceHost::Log()->set_level(spdlog::level::off);
        server::ServiceConfig config;
        config.port = 0;
        // The ids 3 and 5 differ from the list positions 0 and 1, so a mix-up of id and index
        // shows up in the tests.
        config.promotions = {{3, "Pyramid Painter", kPyramidStore, "data/Promotions/3.mp4"},
                             {5, "Lantern Sketch", kLanternStore, "data/Promotions/5.mp4"}};
        host_ = std::make_unique<server::ServiceHost>(config, recognizer::ClassifierLoad{});
        port_ = host_->Start();
    }
    std::string AdInhouse() const { return host_->AdInhouse(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // This has to match the address the backend writes into its list, because the tests compare it
    // with the stored entries.
    std::string VideoUrl(int id) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/promotions/" + std::to_string(id) + ".mp4";
    }

private:
    // A test holds this object as a local, so the host stops before the fixture is torn down;
    // downloads should have ended by then.
    std::unique_ptr<server::ServiceHost> host_;
    int port_ = -1;
};

// A loopback server whose video answers stop half-way (a dropped connection), or are far too long.
class FaultyVideoServer : public LoopbackHttpServer {
public:
    FaultyVideoServer() {
        routes().Get("/cut.mp4", [](const httplib::Request&, httplib::Response& response) {
            const std::string half = FileBytes(Clip(3)).substr(0, 20000);
            // The answer announces 40000 bytes but has at most 20000 to give. The first call, at
            // offset 0, sends that half; the next one, at offset 20000, returns false, which
            // breaks the transfer off with the promised length unmet.
            response.set_content_provider(40000, "video/mp4", [half](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset >= half.size()) return false;
                sink.write(half.data() + offset, half.size() - offset);
                return true;
            });
        });
        routes().Get("/huge.mp4", [](const httplib::Request&, httplib::Response& response) {
            // The body is 4096 bytes over the limit, so it is complete and correctly sent, and
            // size is the only reason to reject it.
            response.set_content(std::string(ZOcrossinstall::kMaxVideoBytes + 4096, 'v'), "video/mp4");
        });
        // The routes are in place before the server starts to answer.
        Start();
    }
};

class CrossPromotionTest : public ServicesWorldTest {
protected:
    CrossPromotionTest() {
        std::string pattern = (fs::temp_directory_path() / "doodle-cross-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside pattern itself and creates the folder, so every test
        // begins with an empty cache.
        dataDir_ = mkdtemp(pattern.data());
        engine::DataDirectory::SetPath(dataDir_);
        engine::Application::SetInternetReachable(true);
        StartGame();
    }
    ~CrossPromotionTest() override {
        // Reachability and the data directory are process-wide; they are put back here because the
        // offline test leaves the network switched off.
        engine::Application::SetInternetReachable(true);
        engine::DataDirectory::SetPath({});
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
    }

    // Also runs after a restart, so it must set manager_ and screen_ afresh; the old pointers
    // belong to the world that is gone. The container is assigned before the first Frame, so the
    // screen is complete when the world begins to run.
    void StartGame() {
        engine::EngineServices::Install(world());
        MakeServices();
        manager_ = engine::GameObject::Create("ZOcrossinstall")->AddComponent<ZOcrossinstall>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* place = engine::GameObject::Create("CrossAds", &canvas->transform());
        place->transform().MakeRect();
        screen_ = place->AddComponent<CrossAdsEvent>();
        screen_->container = place;
        Frame();
    }
    // The game launched again on the same data directory and preferences.
    void RestartGame() {
        Restart();
        StartGame();
    }

    // The list arrives from the remote configuration; its downloads are let finish.
    void Receive(const std::string& adInhouse) {
        manager_->InitCrossAds(adInhouse);
        Frame();
        auto& client = engine::WebClient::Shared();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The loop is skipped when nothing is pending, as after a refused list, and the deadline
        // of 20 seconds keeps a stalled transfer from hanging the run. No frames pass inside it,
        // so the Frame that follows gives the world its turn with the finished downloads.
        while (manager_->PendingDownloads() > 0 && std::chrono::steady_clock::now() < giveUp) {
            client.WaitForActivity(std::chrono::milliseconds(20));
            client.Poll();
        }
        Frame();
    }

    // Counts the lines that contain the text and empties the log while doing so. A later call
    // therefore sees only newer lines, which lets a loop expect exactly one message per round.
    static int Logged(const std::string& text) {
        int count = 0;
        for (const auto& line : engine::Log::TakeRecentLines()) count += line.text.find(text) != std::string::npos;
        return count;
    }
    // Files are named by the game's id, while stored entries are keyed by position in the list.
    // With the usual list, position 0 belongs to cache3.mp4 and position 1 to cache5.mp4.
    fs::path Cached(int id) const { return dataDir_ / ("cache" + std::to_string(id) + ".mp4"); }
    // The fallback text makes a missing entry distinguishable from one stored as an empty string.
    static std::string Stored(int index) { return PlayerPrefs::GetString("adsInfor" + std::to_string(index), "<none>"); }
    CrossAdsPrefab& Panel() const { return *manager_->crossAdsPrefab; }
    // Asks for the state in the hierarchy, so a TV that is itself active still counts as hidden
    // while its panel is down.
    bool TvShown() const { return Panel().tv->activeInHierarchy(); }
    void ClickPanel() const { Panel().obcrossinstall->GetComponent<engine::Button>()->Click(); }

    fs::path dataDir_;
    ZOcrossinstall* manager_ = nullptr;
    CrossAdsEvent* screen_ = nullptr;
};

// Spells out the stored JSON byte for byte, so the order of keys and the lack of spaces matter.
// Nothing is escaped: names and addresses passed in must contain no quotes or backslashes.
std::string StoredForm(int id, const std::string& video, const std::string& store, const std::string& name) {
    return R"({"ID":)" + std::to_string(id) + R"(,"GameUrl":")" + store + R"(","videoUrl":")" + video +
           R"(","NameGame":")" + name + R"("})";
}

TEST_F(CrossPromotionTest, TwoPromotionsAreCachedUnderTheirIdsWithTheirStoredEntries) {
    PromotionServices services;
    Receive(services.AdInhouse());
    EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 2);
    EXPECT_EQ(Stored(0), StoredForm(3, services.VideoUrl(3), kPyramidStore, "Pyramid Painter"));
    EXPECT_EQ(Stored(1), StoredForm(5, services.VideoUrl(5), kLanternStore, "Lantern Sketch"));
    EXPECT_EQ(FileBytes(Cached(3)), FileBytes(Clip(3)));
    EXPECT_EQ(FileBytes(Cached(5)), FileBytes(Clip(5)));
    // The temporary file must be gone once the video stands under its final name.
    EXPECT_FALSE(fs::exists(engine::AtomicFile::TemporaryPath(Cached(3))));
    EXPECT_EQ(Logged("File Saved!"), 2);
}

TEST_F(CrossPromotionTest, TheListComesWithTheRemoteConfigurationAtStart) {
    PromotionServices services;
    ServicesSettings settings = Settings();
    settings.servicesUrl = services.Url();
    engine::GameObject::Create("ServiceControl")->AddComponent<ServiceControl>(settings);
    auto& client = engine::WebClient::Shared();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Frames run inside this loop, unlike in Receive, because the configuration must first be
    // fetched and handed on before any download can begin. It waits for both entries, since the
    // two videos may finish at different times.
    while ((Stored(0) == "<none>" || Stored(1) == "<none>") && std::chrono::steady_clock::now() < giveUp) {
        Frame();
        client.WaitForActivity(std::chrono::milliseconds(20));
        client.Poll();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 2);
    EXPECT_EQ(Stored(1), StoredForm(5, services.VideoUrl(5), kLanternStore, "Lantern Sketch"));
    EXPECT_EQ(FileBytes(Cached(3)), FileBytes(Clip(3)));
    EXPECT_EQ(FileBytes(Cached(5)), FileBytes(Clip(5)));
}

TEST_F(CrossPromotionTest, TheSameListAtTheNextStartDownloadsNothing) {
    PromotionServices services;
    Receive(services.AdInhouse());
    // The write time reveals a second download even when it would produce the same bytes.
    const auto written = fs::last_write_time(Cached(3));
    RestartGame();
    engine::Log::TakeRecentLines();
    // InitCrossAds is called directly, because Receive would wait for a download to end and so
    // hide that one had been started.
    manager_->InitCrossAds(services.AdInhouse());
    Frame();
    EXPECT_EQ(manager_->PendingDownloads(), 0u);
    EXPECT_EQ(Logged("Downloading!"), 0);
    EXPECT_EQ(fs::last_write_time(Cached(3)), written);
    EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 2);
}

TEST_F(CrossPromotionTest, ANewIdAtAPositionIsDownloadedAndTheOldFileStays) {
    PromotionServices services;
    Receive(services.AdInhouse());
    // A stale file under the new id is replaced by the download.
    std::ofstream(Cached(9)) << "old";
    // Id 9 is paired with the video of game 5, so the bytes in cache9.mp4 prove that they came
    // from this download and not from the stale file.
    Receive("9-" + services.VideoUrl(5) + "-" + kLanternStore + "-Lantern Sketch");
    EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 1);
    EXPECT_EQ(Stored(0), StoredForm(9, services.VideoUrl(5), kLanternStore, "Lantern Sketch"));
    EXPECT_EQ(FileBytes(Cached(9)), FileBytes(Clip(5)));
    // Dropping game 3 from the list does not delete its video.
    EXPECT_TRUE(fs::exists(Cached(3)));
    ASSERT_EQ(manager_->listCrossInfo.size(), 1u);
    EXPECT_EQ(manager_->listCrossInfo[0].ID, 9);
}

TEST_F(CrossPromotionTest, AMalformedListChangesNothing) {
    PromotionServices services;
    Receive(services.AdInhouse());
    // A well-formed entry, combined below with broken parts to show that one bad entry makes the
    // whole list fail.
    const std::string good5 = "5-" + services.VideoUrl(5) + "-" + kLanternStore + "-Lantern Sketch";
    // Apart from the fault under test the rows are kept valid. The ids cover a word, a plus sign,
    // a trailing space and a number too large for a 32-bit int; the addresses cover schemes other
    // than http and https.
    const std::vector<std::string> malformed = {
        "7-" + services.VideoUrl(3) + "-" + kPyramidStore,                 // three fields
        "7-" + services.VideoUrl(3) + "-" + kPyramidStore + "-P;" + "x",   // a second entry without fields
        good5 + ";",                                                          // an empty last entry
        "seven-" + services.VideoUrl(3) + "-" + kPyramidStore + "-P",
        "+7-" + services.VideoUrl(3) + "-" + kPyramidStore + "-P",
        "7 -" + services.VideoUrl(3) + "-" + kPyramidStore + "-P",
        "99999999999-" + services.VideoUrl(3) + "-" + kPyramidStore + "-P",
        "7-file:///etc/passwd-" + std::string(kPyramidStore) + "-P",
        "7-" + services.VideoUrl(3) + "-javascript:alert(1)-P",
        "7-" + services.VideoUrl(3) + "-" + kPyramidStore + "-P;" + good5 + ";7-" + services.VideoUrl(5) + "-" +
            kLanternStore + "-Q",  // the id 7 twice
    };
    const std::string before0 = Stored(0), before1 = Stored(1);
    for (const std::string& text : malformed) {
        SCOPED_TRACE(text);
        // The rounds build on one another: a list wrongly accepted in one would also upset the
        // checks of the next.
        Receive(text);
        EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 2);
        EXPECT_EQ(Stored(0), before0);
        EXPECT_EQ(Stored(1), before1);
        ASSERT_EQ(manager_->listCrossInfo.size(), 2u);
        EXPECT_EQ(manager_->listCrossInfo[0].ID, 3);
        EXPECT_FALSE(fs::exists(Cached(7)));
        // Exactly one message per refused list, however many faults it has.
        EXPECT_EQ(Logged("cross-promotion list ignored"), 1);
    }
}

TEST_F(CrossPromotionTest, ADownloadCutShortOrTooLargeIsNeverCountedAsCached) {
    PromotionServices services;
    Receive(services.AdInhouse());
    FaultyVideoServer faulty;
    // What a crash during an earlier write left behind is never taken for a video.
    std::ofstream(engine::AtomicFile::TemporaryPath(Cached(7))) << "half a video";
    for (const char* path : {"/cut.mp4", "/huge.mp4"}) {
        SCOPED_TRACE(path);
        // Id 7 is offered at position 0, where game 3 is stored. A failed download must leave both
        // that entry and the file of game 3 as they were, so the position is not taken over before
        // the new video is complete.
        Receive("7-" + faulty.Url(path) + "-" + kPyramidStore + "-Pyramid Painter");
        EXPECT_EQ(Logged("download error"), 1);
        EXPECT_FALSE(fs::exists(Cached(7)));
        EXPECT_EQ(Stored(0), StoredForm(3, services.VideoUrl(3), kPyramidStore, "Pyramid Painter"));
        EXPECT_EQ(FileBytes(Cached(3)), FileBytes(Clip(3)));
    }
    // Shown now, the panel offers only what is complete: the stored game 3.
    screen_->ShowCrossAds();
    ASSERT_TRUE(manager_->input.has_value());
    EXPECT_EQ(manager_->input->ID, 3);
}

TEST_F(CrossPromotionTest, ThreeShowsAndOneClickOpenTheStorePageOnce) {
    PromotionServices services;
    // A list with a single game fixes which store page the click must open.
    Receive("3-" + services.VideoUrl(3) + "-" + kPyramidStore + "-Pyramid Painter");
    screen_->ShowCrossAds();
    Seconds(1);
    screen_->HideCrossAds();
    // Showing again after a hide, and once more without one, would add up click handlers if each
    // show attached its own; the click would then open the page several times.
    screen_->ShowCrossAds();
    screen_->ShowCrossAds();
    Seconds(1);
    engine::Log::TakeRecentLines();
    ClickPanel();
    EXPECT_EQ(Logged(std::string("open URL (headless, not opened): ") + kPyramidStore), 1);
    // A click that opens the store also closes the panel.
    EXPECT_FALSE(Panel().gameObject().activeSelf());
}

TEST_F(CrossPromotionTest, TheTvComesUpHalfASecondAfterThePanel) {
    PromotionServices services;
    Receive(services.AdInhouse());
    screen_->ShowCrossAds();
    EXPECT_TRUE(Panel().gameObject().activeInHierarchy());
    EXPECT_EQ(Panel().transform().parent(), &screen_->container->transform());
    // The checks sit on either side of the half second: at 0.45 s the TV is still down, at 0.55 s
    // it is up and its scale is below 1.2, and at 0.95 s the scale and the opacity have settled at
    // 1.
    Seconds(0.45);
    EXPECT_FALSE(TvShown());
    EXPECT_FALSE(Panel().obcrossinstall->activeSelf());
    Seconds(0.1);
    EXPECT_TRUE(TvShown());
    EXPECT_TRUE(Panel().obcrossinstall->activeSelf());
    EXPECT_LT(Panel().tv->transform().localScale().x, 1.2f);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Panel().tv->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(Panel().tv->GetComponent<engine::CanvasGroup>()->alpha, 1);
    const std::string name = Panel().txtShowName->text;
    // Either game may be the one picked, so both names are accepted.
    EXPECT_TRUE(name == "Pyramid Painter" || name == "Lantern Sketch") << name;
    EXPECT_TRUE(Panel().screen->HasPicture());
    EXPECT_TRUE(manager_->videoPlayer->isPlaying());
    // Hidden before its TV came up, the panel stays down.
    screen_->HideCrossAds();
    screen_->ShowCrossAds();
    screen_->HideCrossAds();
    // A full second goes by, well past the half-second delay, so a start left pending by the
    // second show would have come through.
    Seconds(1);
    EXPECT_FALSE(TvShown());
    EXPECT_FALSE(manager_->videoPlayer->isPlaying());
}

TEST_F(CrossPromotionTest, WithNothingStoredThePanelShowsWithoutItsTv) {
    // Nothing was received in this test, so there is no game to pick; the panel itself comes up,
    // but the TV and the install button stay off.
    screen_->ShowCrossAds();
    Seconds(1);
    EXPECT_TRUE(Panel().gameObject().activeInHierarchy());
    EXPECT_FALSE(TvShown());
    EXPECT_FALSE(Panel().obcrossinstall->activeSelf());
}

TEST_F(CrossPromotionTest, OfflineTheClickAsksForTheInternetAndThePanelStays) {
    PromotionServices services;
    Receive(services.AdInhouse());
    screen_->ShowCrossAds();
    Seconds(1);
    // The connection is cut only after the panel is up, which shows that reachability is checked
    // at the moment of the click.
    engine::Application::SetInternetReachable(false);
    engine::Log::TakeRecentLines();
    ClickPanel();
    // The prompt takes the place of the game's name in the same text field.
    EXPECT_EQ(Panel().txtShowName->text, "Connect Internet!");
    EXPECT_EQ(Logged("open URL"), 0);
    EXPECT_TRUE(TvShown());
}

TEST_F(CrossPromotionTest, AVideoThatDoesNotDecodeShowsThePromotionsPoster) {
    PromotionServices services;
    Receive("3-" + services.VideoUrl(3) + "-" + kPyramidStore + "-Pyramid Painter");
    // The file is spoiled after a successful download, so its entry still counts as cached and the
    // failure appears only on playback.
    std::ofstream(Cached(3), std::ios::trunc) << "this is no video";
    screen_->ShowCrossAds();
    Seconds(1);
    EXPECT_TRUE(TvShown());
    EXPECT_TRUE(Panel().poster->gameObject().activeSelf());
    // The sprite name ends in the game's id, so the poster belongs to the promotion being shown
    // and is no general placeholder.
    EXPECT_EQ(Panel().poster->sprite, "Promotions/poster3");
    EXPECT_FALSE(Panel().screen->HasPicture());
    EXPECT_EQ(Panel().txtShowName->text, "Pyramid Painter");
    // The next game that plays hides the poster again.
    fs::copy_file(Clip(3), Cached(3), fs::copy_options::overwrite_existing);
    // Hiding and showing again makes the player open the file anew, now with the real clip in
    // place.
    screen_->HideCrossAds();
    screen_->ShowCrossAds();
    Seconds(1);
    EXPECT_FALSE(Panel().poster->gameObject().activeSelf());
    EXPECT_TRUE(Panel().screen->HasPicture());
}

TEST_F(CrossPromotionTest, ThePanelOutlivesTheScreenItWasShownOn) {
    PromotionServices services;
    Receive(services.AdInhouse());
    screen_->ShowCrossAds();
    // The hide comes before the container is destroyed; a panel still shown in it would be
    // destroyed along with it, as the second half of this test shows.
    screen_->HideCrossAds();
    engine::Destroy(screen_->container.get());
    Frame();
    ASSERT_TRUE(manager_->crossAdsPrefab);
    // A screen that goes while the panel is up takes the panel with it; the next one gets a new one.
    engine::GameObject* place = engine::GameObject::Create("CrossAds2", &manager_->transform());
    place->transform().MakeRect();
    manager_->ShowCrossAds(*place, 0.5f);
    engine::Destroy(place);
    Frame();
    // The reference tests false once the panel's object is gone, which is how the test tells a
    // destroyed panel from a hidden one.
    EXPECT_FALSE(manager_->crossAdsPrefab);
    engine::GameObject* next = engine::GameObject::Create("CrossAds3", &manager_->transform());
    next->transform().MakeRect();
    manager_->ShowCrossAds(*next, 0.5f);
    Seconds(1);
    // The manager has to build a new panel by itself, without a new list arriving.
    ASSERT_TRUE(manager_->crossAdsPrefab);
    EXPECT_TRUE(TvShown());
}

struct ListCase {
    const char* text;
    int games;  // -1: refused
};

class CrossAdsListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CrossAdsListTest, ReadsWellFormedListsWholeAndRefusesTheRest) {
    std::string error;
    const auto games = CrossAdsList::Parse(GetParam().text, &error);
    // A refusal must come with a reason in error, not just an empty result.
    if (GetParam().games < 0) {
        EXPECT_FALSE(games.has_value());
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(games.has_value()) << error;
    EXPECT_EQ(static_cast<int>(games->size()), GetParam().games);
}

// The rows mark the limits of the format. 2147483647, the largest 32-bit int, is accepted and
// 2147483648 is not. An empty name is allowed, and so are further hyphens after the fourth field,
// while "-3" fails because the leading hyphen ends an empty id. A space in an address, a missing
// host and a repeated id each refuse the whole list.
INSTANTIATE_TEST_SUITE_P(
    CrossAds, CrossAdsListTest,
    ::testing::Values(ListCase{"3-http://a.org/3.mp4-https://s.org/p-Pyramid Painter", 1},
                      ListCase{"0-http://a.org/0.mp4-https://s.org/p-", 1},
                      ListCase{"3-http://a.org/3.mp4-https://s.org/p-P-extra-fields;5-https://a.org/5.mp4-http://s.org/q-Q", 2},
                      ListCase{"2147483647-http://a.org/v-http://s.org/p-P", 1},
                      ListCase{"2147483648-http://a.org/v-http://s.org/p-P", -1},
                      ListCase{"-3-http://a.org/v-http://s.org/p-P", -1}, ListCase{"3.0-http://a.org/v-http://s.org/p-P", -1},
                      ListCase{"0x3-http://a.org/v-http://s.org/p-P", -1}, ListCase{"3-HTTP://a.org/v-http://s.org/p-P", 1},
                      ListCase{"3-http://a.org/v-http://s.org/p x-P", -1}, ListCase{"3-http://-http://s.org/p-P", -1},
                      ListCase{"3-http://a.org/v-http://s.org/p-P;3-http://b.org/v-http://t.org/q-Q", -1},
                      ListCase{";", -1}, ListCase{"", -1}));

TEST(CrossAdsList, AListOfTooManyGamesIsRefused) {
    std::string text;
    // The <= makes one entry more than kMaxEntries. Cutting the text at its last semicolon drops
    // that entry and leaves exactly the permitted number, so both sides of the limit are tested
    // with the same text.
    for (size_t i = 0; i <= CrossAdsList::kMaxEntries; ++i)
        text += (i ? ";" : "") + std::to_string(i) + "-http://a.org/v-http://s.org/p-P";
    EXPECT_FALSE(CrossAdsList::Parse(text).has_value());
    EXPECT_TRUE(CrossAdsList::Parse(text.substr(0, text.rfind(';'))).has_value());
}

TEST(AdsInforStored, ReadsBackWhatWasStoredAndRefusesWhatCannotNameAFile) {
    const AdsInfor game{5, "https://s.org/p", "http://a.org/5.mp4", "Lantern Sketch"};
    EXPECT_EQ(AdsInfor::FromJson(game.ToJson()), game);
    // The id becomes part of a cache file name, so a negative number, a fraction or a string such
    // as "../../x" must not come back from storage. The last two rows are JSON of the wrong shape
    // and text that is cut off.
    for (const char* stored : {R"({"ID":-5,"GameUrl":"https://s.org/p","videoUrl":"http://a.org/v"})",
                               R"({"ID":"../../x","GameUrl":"https://s.org/p","videoUrl":"http://a.org/v"})",
                               R"({"ID":5.5,"GameUrl":"https://s.org/p","videoUrl":"http://a.org/v"})",
                               R"({"ID":5,"GameUrl":"file:///x","videoUrl":"http://a.org/v"})", "[5]", "{"})
        EXPECT_FALSE(AdsInfor::FromJson(stored).has_value()) << stored;
}

}  // namespace
