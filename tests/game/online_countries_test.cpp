/*
 * Follows the player's country code from the web lookup through PlayerPrefs to the flags and
 * bosses of the online roster. The lookup tests point GetCountryCode at HTTP servers on loopback:
 * GetCountryData only sends the request, and the code is there once DeliverPendingAnswers has run.
 * The parser is tested alone, without a world. The roster tests build a UsersController with lists
 * of their own or the default ones and read back what it filled in. The stored code is shared by
 * all these steps, so cases that depend on it set or delete it first.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>

#include "core_test_world.h"
#include "drawing_test_service.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/runtime/EngineServices.h"
#include "loopback_http_server.h"
#include "game/core/GameBootstrap.h"
#include "game/core/MainMenuController.h"
#include "game/core/SectionSettings.h"
#include "game/online/CountryData.h"
#include "game/online/GetCountryCode.h"
#include "game/online/UsersController.h"
#include "scenes/SceneCatalog.h"
#include "server/ServiceHost.h"

namespace {

using engine::PlayerPrefs;

// A loopback server that answers "/json/" with a fixed status and body.
class FixedAnswerServer : public LoopbackHttpServer {
public:
    FixedAnswerServer(int status, std::string body) {
        // Status and body are captured by value, because the handler runs long after the
        // constructor's arguments are gone.
        routes().Get("/json/", [status, body](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "application/json");
        });
        // One request per connection: the server closes it after the answer instead of keeping it
        // open for another. This has to be set before Start begins serving.
        routes().set_keep_alive_max_count(1);
        Start();
    }
};

// The menu's country lookup against real services on loopback.
class CountryLookupTest : public GameWorldTest {
protected:
    CountryLookupTest() { engine::EngineServices::Install(world()); }

    // No frame runs between adding the component and setting its address, so it can't send a
    // request to its default address first.
    GetCountryCode& Lookup(const std::string& url) {
        auto* lookup = engine::GameObject::Create("GetCountryCode")->AddComponent<GetCountryCode>();
        lookup->urlCountry = url;
        return *lookup;
    }
    // The fallback tells a key that was never written from the empty string that a failed lookup
    // stores.
    static std::string Stored() { return PlayerPrefs::GetString(GetCountryCode::CountryCodeDataKey, "<none>"); }
};

TEST_F(CountryLookupTest, AStoredCodeIsUsedWithoutAsking) {
    PlayerPrefs::SetString(GetCountryCode::CountryCodeDataKey, "DE");
    // Nothing at this address could answer with DE, so the code can only come from the store; the
    // pending count confirms that no request went out.
    GetCountryCode& lookup = Lookup("http://127.0.0.1:1");
    lookup.GetCountryData();
    EXPECT_EQ(engine::WebClient::Shared().PendingCount(), 0u);
    EXPECT_EQ(lookup.countryCode, "DE");
    EXPECT_EQ(GetCountryCode::KnownCountryCode(), "DE");
}

TEST_F(CountryLookupTest, TheStandInAnswersThePlayersCountry) {
    server::ServiceConfig config;
    // Port 0 lets the system pick a free port, which Start returns, so several servers can run
    // side by side.
    config.port = 0;
    // Germany differs from the US that the service answers without an entry, so the result shows
    // that the table was used.
    config.countriesByAddress = {{"127.0.0.1", {"Germany", "DE"}}};
    server::ServiceHost host(config, recognizer::ClassifierLoad{});
    // This address ends in a slash while the ones in the other tests don't; both forms must lead
    // to the lookup route.
    GetCountryCode& lookup = Lookup("http://127.0.0.1:" + std::to_string(host.Start()) + "/");
    lookup.GetCountryData();
    EXPECT_FALSE(lookup.countryCode.has_value());  // still waiting: no code yet
    EXPECT_EQ(GetCountryCode::KnownCountryCode(), std::nullopt);
    ScriptedRecognitionService::DeliverPendingAnswers();
    EXPECT_EQ(lookup.countryCode, "DE");
    EXPECT_EQ(Stored(), "DE");
}

TEST_F(CountryLookupTest, AFailedLookupStoresNothingToKeepAndIsTriedAgain) {
    server::ServiceConfig config;
    config.port = 0;
    server::ServiceHost host(config, recognizer::ClassifierLoad{});
    const std::string standIn = "http://127.0.0.1:" + std::to_string(host.Start());
    std::string closed;
    {
        // Started only to obtain a real port. Leaving the block destroys the host, after which a
        // connection to that port is refused.
        server::ServiceHost gone(config, recognizer::ClassifierLoad{});
        closed = "http://127.0.0.1:" + std::to_string(gone.Start());
    }
    FixedAnswerServer notJson(200, "<html>country</html>");
    FixedAnswerServer lowerCase(200, R"({"country":"Germany","countryCode":"de"})");
    FixedAnswerServer longCode(200, R"({"country":"Germany","countryCode":"DEU"})");
    FixedAnswerServer numberCode(200, R"({"country":"Germany","countryCode":49})");
    const std::map<std::string, std::string> cases = {
        {"refused connection", closed},       {"404 from the stand-in", standIn + "/missing"},
        {"body that is no JSON", notJson.Url()}, {"lower-case code", lowerCase.Url()},
        {"three letters", longCode.Url()},    {"code that is a number", numberCode.Url()},
    };
    for (const auto& [what, url] : cases) {
        SCOPED_TRACE(what);
        // The case before has left an empty string under this key, so each case starts from a
        // missing one.
        PlayerPrefs::DeleteKey(GetCountryCode::CountryCodeDataKey);
        GetCountryCode& lookup = Lookup(url);
        lookup.GetCountryData();
        ScriptedRecognitionService::DeliverPendingAnswers();
        // An empty code means asked without success, while no value at all means still waiting.
        // Both the component and the store must show the failure.
        EXPECT_EQ(lookup.countryCode, "");
        EXPECT_EQ(Stored(), "");
        // The frame after the destruction lets the old lookup go before the next case creates its
        // own.
        engine::Destroy(&lookup.gameObject());
        Frame();
    }
    // The next start asks again, and a good answer is kept.
    GetCountryCode& again = Lookup(standIn);
    again.GetCountryData();
    ScriptedRecognitionService::DeliverPendingAnswers();
    EXPECT_EQ(again.countryCode, "US");
    EXPECT_EQ(Stored(), "US");
}

TEST_F(CountryLookupTest, AStoredValueThatIsNoCodeIsLookedUpAgain) {
    // Not empty, yet not two capital letters either: a stored value is checked before it is used,
    // not merely looked for.
    PlayerPrefs::SetString(GetCountryCode::CountryCodeDataKey, "<script>");
    server::ServiceConfig config;
    config.port = 0;
    server::ServiceHost host(config, recognizer::ClassifierLoad{});
    GetCountryCode& lookup = Lookup("http://127.0.0.1:" + std::to_string(host.Start()));
    lookup.GetCountryData();
    ScriptedRecognitionService::DeliverPendingAnswers();
    EXPECT_EQ(Stored(), "US");
}

// The menu asks for the country only once Online mode is open, and not when a code is stored.
TEST_F(CountryLookupTest, TheMenuLooksTheCountryUpOnceOnlineModeIsOpen) {
    server::ServiceConfig config;
    config.port = 0;
    config.countriesByAddress = {{"127.0.0.1", {"Japan", "JP"}}};
    server::ServiceHost host(config, recognizer::ClassifierLoad{});
    const std::string url = "http://127.0.0.1:" + std::to_string(host.Start());
    scenes::RegisterAll();
    GameBootstrap::CreateGameWideObjects();
    PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);
    struct Case {
        int lastWin;
        const char* stored;
        std::string expected;
    };
    // With 8 won levels nothing is asked and the key stays missing. With 9 the mode is open: a
    // stored DE stays although the service would say JP, and only the empty store is filled with
    // JP.
    for (const Case c : {Case{8, "", "<none>"}, Case{9, "DE", "DE"}, Case{9, "", "JP"}}) {
        SCOPED_TRACE(c.lastWin);
        // An empty string in the case stands for no stored key at all, not for a stored empty
        // code.
        if (*c.stored) PlayerPrefs::SetString(GetCountryCode::CountryCodeDataKey, c.stored);
        else PlayerPrefs::DeleteKey(GetCountryCode::CountryCodeDataKey);
        SectionSettings::LastWinLevel(c.lastWin);
        world().LoadSceneImmediately(SectionSettings::MainMenu);
        GetCountryCode::instance()->urlCountry = url;  // before the menu's first frame
        Frame();
        ScriptedRecognitionService::DeliverPendingAnswers();
        EXPECT_EQ(PlayerPrefs::HasKey(GetCountryCode::CountryCodeDataKey) ? Stored() : "<none>", c.expected);
    }
}

TEST(CountryDataTest, OnlyTwoCapitalLettersAreACode) {
    for (const char* code : {"US", "DE", "JP"}) EXPECT_TRUE(CountryData::IsCountryCode(code)) << code;
    // The accented letter takes two bytes in UTF-8, so a check of the length alone would accept
    // it. The escaped form spells out the same bytes and doesn't depend on the encoding of the
    // source.
    for (const char* code : {"", "U", "us", "USA", "U1", "É", "\xC3\x89"}) EXPECT_FALSE(CountryData::IsCountryCode(code)) << code;
    // An array and an object without a country are both refused, while an unknown extra field does
    // no harm.
    EXPECT_FALSE(CountryData::FromJsonText("[1,2]"));
    EXPECT_FALSE(CountryData::FromJsonText(R"({"countryCode":"US"})"));
    EXPECT_EQ(CountryData::FromJsonText(R"({"country":"Japan","countryCode":"JP","ip":"x"})")->countryCode, "JP");
}

// The roster as the Online screen makes it, with authored lists given by the test.
class RosterTest : public GameWorldTest {
protected:
    // The object stays inactive while it is filled, so that the controller wakes with its names
    // and empty boss entries in place. Without names given, the roster finds lists by itself.
    UsersController& Roster(std::shared_ptr<const UserInforResources> names = nullptr, int bosses = 3) {
        engine::GameObject* object = engine::GameObject::Create("Users");
        object->SetActive(false);
        auto* roster = object->AddComponent<UsersController>();
        roster->userInforResources = std::move(names);
        for (int i = 0; i < bosses; ++i) roster->listBoss.push_back(std::make_shared<Users>());
        object->SetActive(true);
        Frame();
        return *roster;
    }
};

TEST_F(RosterTest, ThePlayersFlagFollowsTheStoredCountry) {
    // No code gives the default flag. ZZ has the form of a code but no picture, so the player has
    // no flag, which the test reads as an empty name.
    for (const auto& [stored, flag] : std::map<std::string, std::string>{{"DE", "DE"}, {"", "default"}, {"ZZ", ""}}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetString(GetCountryCode::CountryCodeDataKey, stored);
        UsersController& roster = Roster();
        EXPECT_EQ(roster.player->countryCode, stored);
        EXPECT_EQ(roster.player->flag ? roster.player->flag->name : std::string(), flag);
        EXPECT_EQ(roster.player->score, 0);
        engine::Destroy(&roster.gameObject());
        Frame();
    }
}

TEST_F(RosterTest, FourBossesInFiveComeFromTheNationalLists) {
    engine::Random::Seed(7);
    // A large roster keeps chance small: a share of 0.16 is 320 of 2000, and the tolerance of 0.04
    // allows 240 to 400.
    UsersController& roster = Roster(nullptr, 2000);
    int national = 0;
    std::map<std::string, int> byCode;
    for (const auto& boss : roster.listBoss) {
        EXPECT_EQ(boss->score, 0);
        EXPECT_FALSE(boss->nameUser.empty());
        ASSERT_TRUE(boss->flag) << boss->countryCode;
        EXPECT_EQ(boss->flag->name, boss->countryCode);
        ++byCode[boss->countryCode];
    }
    for (const char* code : {"US", "JP", "KR", "DE", "RU"}) {
        national += byCode[code];
        // 16 % each, plus what the world list gives them.
        EXPECT_NEAR(byCode[code] / 2000.0, 0.16, 0.04) << code;
    }
    // Five lists at 16 % make 80 %, that is 1600 bosses, with 1520 to 1680 allowed.
    EXPECT_NEAR(national / 2000.0, 0.8, 0.04);
}

TEST_F(RosterTest, AWorldBossTakesItsNameAndItsCountryFromTwoDraws) {
    auto names = std::make_shared<UserInforResources>();
    names->listUserGlobal = {{"Ana", CountryGlobal::BR}, {"Lars", CountryGlobal::SE}, {"Mei", CountryGlobal::CN}};
    engine::Random::Seed(3);
    UsersController& roster = Roster(names, 300);
    const std::map<std::string, std::string> ownCountry = {{"Ana", "BR"}, {"Lars", "SE"}, {"Mei", "CN"}};
    int mixed = 0;
    for (const auto& boss : roster.listBoss) {
        // The national lists are empty here: every boss comes from the world list.
        ASSERT_TRUE(ownCountry.count(boss->nameUser)) << boss->nameUser;
        if (ownCountry.at(boss->nameUser) != boss->countryCode) ++mixed;
    }
    // With two even draws from three entries, name and country disagree two times in three, about
    // 200 of 300. A single draw for both would give none, so 100 separates the two clearly.
    EXPECT_GT(mixed, 100);
}

}  // namespace
