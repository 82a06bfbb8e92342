/*
 * Checks how the player profile moves between the text under the "data" key and the live
 * DataOfUser record. Some tests put text or raw values under "data" and build a DataUser to see
 * what it reads, clamps or sets aside; others change a live profile and inspect what was written.
 * The preference store and the log are shared state, so looping tests restart, install a store,
 * place the value and drop old log lines, in that order, before they build the DataUser. Loading
 * happens while the DataUser is built, so whatever it should find must be stored first.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "core_test_world.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/GameBootstrap.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"

using engine::PlayerPrefs;

namespace {

class ProfileStoreTest : public GameWorldTest {
protected:
    // The profile is loaded by the time this returns, so tests read dataOfUser without running a
    // frame. If a DataUser is already registered, the returned one has a null dataOfUser and the
    // registered one reloads instead.
    DataUser* NewStore() { return GameBootstrap::GameWide<DataUser>("DataUser"); }
    // This takes lines out of the log as it searches, so ask once per act. Tests that need a
    // precise answer call TakeRecentLines themselves just before the act, so that lines from the
    // setup do not count.
    bool Logged(const std::string& piece) {
        for (const auto& line : engine::Log::TakeRecentLines()) {
            if (line.text.find(piece) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(ProfileStoreTest, FirstStartMakesANewProfileAndWritesItAtOnce) {
    // Guards the premise: with a stored profile the load would take another path and the defaults
    // below would prove nothing.
    ASSERT_FALSE(PlayerPrefs::HasKey("data"));
    GameBootstrap::CreateGameWideObjects();
    const DataOfUser& profile = *PenManager::instance()->dataOfUser;
    EXPECT_EQ(profile.coin, 600);
    EXPECT_EQ(profile.hint, 1);
    EXPECT_EQ(profile.level, 1);
    EXPECT_EQ(profile.exp, 0);
    EXPECT_EQ(profile.name, "");
    // Counting the unlocked pens and then checking pen 0 by itself proves that the other fourteen
    // are locked.
    int usable = 0;
    for (const auto& pen : PenManager::instance()->listPens) usable += pen->unlock ? 1 : 0;
    EXPECT_EQ(PenManager::instance()->listPens.size(), 15u);
    EXPECT_EQ(usable, 1);
    EXPECT_TRUE(PenManager::instance()->listPens[0]->unlock && PenManager::instance()->listPens[0]->receive);
    EXPECT_TRUE(PlayerPrefs::HasKey("data"));
    EXPECT_EQ(DataUser::CurrentPenUse(), 0);
}

// Compares the whole text, so a renamed field, a changed order or a number written as 5e9 fails
// here. Such a change would also matter to profiles that players already have stored.
TEST_F(ProfileStoreTest, StoredTextHasTheFieldsInOrderWithPlainNumbers) {
    DataOfUser profile = DataOfUser::NewPlayer();
    profile.name = "Ana";
    // Above the 32-bit range, so a narrower coin field could not produce the expected text.
    profile.coin = 5'000'000'000;
    // Two entries cover the separator between pens and both states of the flags: pen 0 is received
    // and unlocked, pen 1 is neither.
    profile.listPenData.resize(2);
    NewStore()->SaveDataFormFile(std::make_shared<DataOfUser>(profile));
    EXPECT_EQ(PlayerPrefs::GetString("data"),
              R"({"name":"Ana","exp":0,"level":1,"coin":5000000000,"hint":1,"penUse":0,"playCountGift":0,)"
              R"("playCountRate":0,"listPenData":[{"id":0,"penReceive":true,"penLock":false},)"
              R"({"id":1,"penReceive":false,"penLock":true}]})");
}

TEST_F(ProfileStoreTest, AFullProfileSurvivesQuittingAndStartingAgainFromTheFile) {
    // The process id in the folder name keeps test processes that run side by side from sharing a
    // file.
    const auto folder = std::filesystem::temp_directory_path() / ("doodle-profile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The file store has to be in place before the game-wide objects are created, because they
    // load the profile.
    PlayerPrefs::UseStore(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite3"));
    GameBootstrap::CreateGameWideObjects();
    Frame();
    DataOfUser& live = *PenManager::instance()->dataOfUser;
    live.name = "Player4821";
    // 600 starting coins plus 4,999,999,400 make exactly 5,000,000,000, the value expected after
    // the restart.
    live.AddCoin(4'999'999'400);
    live.SpendHint(1);
    // Plain assignments like these save nothing by themselves, unlike the wallet calls above. The
    // test therefore depends on Quit to write them.
    live.exp = 420;
    live.level = 7;
    live.penUse = 9;
    live.playCountGift = 3;
    live.playCountRate = 8;
    // The members are id, penReceive and penLock, so pen 9 is received and unlocked, while pen 4
    // is unlocked but not received.
    live.listPenData[9] = {9, true, false};
    live.listPenData[4] = {4, false, false};
    const std::string saved = live.GetJData().dump();
    world().Quit();

    Restart();
    PlayerPrefs::UseStore(engine::PreferenceStore::OpenFile(folder / "prefs.sqlite3"));
    GameBootstrap::CreateGameWideObjects();
    const DataOfUser& loaded = *PenManager::instance()->dataOfUser;
    EXPECT_EQ(loaded.GetJData().dump(), saved);
    EXPECT_EQ(loaded.coin, 5'000'000'000);
    const auto& pens = PenManager::instance()->listPens;
    // A pen's unlock is the inverse of the stored penLock. Pen 5 was left alone and shows that the
    // defaults come back as well.
    EXPECT_TRUE(pens[9]->receive && pens[9]->unlock);
    EXPECT_TRUE(!pens[4]->receive && pens[4]->unlock);
    EXPECT_TRUE(!pens[5]->receive && !pens[5]->unlock);
    // The file store is replaced by one in memory before its folder is deleted.
    Restart();
    PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
    std::filesystem::remove_all(folder);
}

// The type has to match: the text "12" gives 0 coins, not 12, and the number 1 is not taken as
// true. A whole number written as 2.0 still reads as level 2.
TEST_F(ProfileStoreTest, MissingOrMistypedFieldsReadAsZeroAndFalse) {
    PlayerPrefs::SetString("data", R"({"name":"Bo","coin":"12","hint":3,"level":2.0,)"
                                   R"("listPenData":[{"id":0,"penReceive":true},{"penLock":1}]})");
    const DataOfUser& profile = *NewStore()->dataOfUser;
    EXPECT_EQ(profile.name, "Bo");
    EXPECT_EQ(profile.coin, 0);
    EXPECT_EQ(profile.hint, 3);
    EXPECT_EQ(profile.level, 2);
    EXPECT_EQ(profile.exp, 0);
    ASSERT_EQ(profile.listPenData.size(), 2u);
    EXPECT_TRUE(profile.listPenData[0].penReceive);
    // An absent penLock reads as false, which means unlocked, not as the locked state a new
    // profile gives most pens.
    EXPECT_FALSE(profile.listPenData[0].penLock);
    EXPECT_FALSE(profile.listPenData[1].penLock);
}

// Numbers the fields cannot hold are clamped to the nearest value they can, and logged, instead
// of being converted with undefined results (1e300 coins read as INT64_MIN before).
TEST_F(ProfileStoreTest, NumbersBeyondTheirFieldAreClampedAndLogged) {
    constexpr std::int64_t kTop64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kBottom64 = std::numeric_limits<std::int64_t>::min();
    constexpr std::int32_t kTop32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kBottom32 = std::numeric_limits<std::int32_t>::min();
    // Each row stores one number literal and names the value expected back, widened to 64 bits for
    // both field sizes. Clamping logs a line, but dropping a fraction does not: 1234.9 reads as
    // 1234 silently, and 2147483647.5 becomes 2147483647, which fits. The pair 9223372036854775807
    // and 9223372036854775808 sits on either side of the 64-bit limit, so only the second is
    // logged.
    const struct {
        const char* field;
        const char* stored;
        std::int64_t read;
        bool logged;
    } cases[] = {{"coin", "1e300", kTop64, true},
                 {"coin", "-1e300", kBottom64, true},
                 {"coin", "18446744073709551615", kTop64, true},
                 {"coin", "9223372036854775807", kTop64, false},
                 {"coin", "9223372036854775808", kTop64, true},
                 {"coin", "9.3e18", kTop64, true},
                 {"coin", "1234.9", 1234, false},
                 {"hint", "1e19", kTop64, true},
                 {"exp", "-9223372036854775808", kBottom64, false},
                 {"level", "1e10", kTop32, true},
                 {"level", "-1e10", kBottom32, true},
                 {"level", "4294967296", kTop32, true},
                 {"level", "2147483647", kTop32, false},
                 {"penUse", "2147483648", kTop32, true},
                 {"playCountGift", "-2147483649", kBottom32, true},
                 {"playCountRate", "2147483647.5", kTop32, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.stored);
        Restart();
        PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        // The text is joined by hand, giving for example {"coin":1e300}, so that the parser meets
        // the literal as written. Several of these values have no exact C++ integer to build it
        // from.
        PlayerPrefs::SetString("data", std::string("{\"") + c.field + "\":" + c.stored + "}");
        engine::Log::TakeRecentLines();
        // Going through GetJData lets one loop look up 32-bit and 64-bit fields by name.
        const nlohmann::ordered_json read = NewStore()->dataOfUser->GetJData();
        EXPECT_EQ(read[c.field].get<std::int64_t>(), c.read);
        // The quotes are part of the search, so the log line has to name the field in quotes.
        EXPECT_EQ(Logged(std::string("\"") + c.field + "\""), c.logged);
    }
    Restart();
    PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
    PlayerPrefs::SetString("data", R"({"listPenData":[{"id":1e12,"penReceive":true}]})");
    // Pen entries follow the same rule: an id of 1e12 is clamped to 2147483647.
    const DataUser* store = NewStore();
    ASSERT_TRUE(store->dataOfUser && !store->dataOfUser->listPenData.empty());
    EXPECT_EQ(store->dataOfUser->listPenData[0].id, kTop32);
}

// Every change of coins or hints is written at once: a game killed right afterwards keeps it.
TEST_F(ProfileStoreTest, EveryWalletChangeIsWrittenAtOnce) {
    GameBootstrap::CreateGameWideObjects();
    DataOfUser& live = *PenManager::instance()->dataOfUser;
    // Parses the stored text anew on each call, so it reports what was written and not what the
    // live record holds. No frame runs between a change and its check, so a save put off to the
    // next frame would fail.
    const auto stored = [](const char* field) {
        return nlohmann::json::parse(PlayerPrefs::GetString("data"))[field].get<std::int64_t>();
    };
    live.AddCoin(50);
    EXPECT_EQ(stored("coin"), 650);
    live.SpendCoin(500);
    EXPECT_EQ(stored("coin"), 150);
    live.AddHint(2);
    EXPECT_EQ(stored("hint"), 3);
    live.SpendHint(1);
    EXPECT_EQ(stored("hint"), 2);
}

// The second DataUser does not take over: instance() stays the first, which picks up the 42 coins
// from storage, and the second is left without a record. Code that kept the old shared pointer
// still sees the old record.
TEST_F(ProfileStoreTest, ALaterStoreMakesTheRegisteredOneReloadFromStorage) {
    DataUser* first = NewStore();
    // Holding this pointer keeps the old record alive, so the new one cannot reuse its address and
    // the inequality below is reliable.
    auto original = first->dataOfUser;
    DataOfUser changed = *original;
    changed.coin = 42;
    PlayerPrefs::SetString("data", changed.GetJData().dump());
    DataUser* second = NewStore();
    EXPECT_EQ(DataUser::instance(), first);
    EXPECT_NE(first->dataOfUser, original) << "the record is replaced as a whole";
    EXPECT_EQ(first->dataOfUser->coin, 42);
    EXPECT_EQ(second->dataOfUser, nullptr);
}

// Damage includes text that parses but is not an object, such as an array or a bare string. The
// copy is set aside and "data" then holds the new profile's 600 coins.
TEST_F(ProfileStoreTest, UnreadableTextIsKeptAsideAndANewProfileStarts) {
    for (const char* damaged : {"{\"name\":\"Ana\",\"coin\":12", "Null", "[1,2,3]", "\"just text\"", ""}) {
        Restart();
        PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        PlayerPrefs::SetString("data", damaged);
        engine::Log::TakeRecentLines();
        DataUser* store = NewStore();
        EXPECT_EQ(store->dataOfUser->coin, 600) << damaged;
        EXPECT_EQ(PlayerPrefs::GetString("data_damaged"), damaged);
        EXPECT_TRUE(Logged("data_damaged")) << damaged;
        EXPECT_EQ(nlohmann::json::parse(PlayerPrefs::GetString("data"))["coin"], 600) << damaged;
    }
}

// A profile stored as something no text read returns used to be replaced by a new one without a
// copy or a word in the log: it is damage like unreadable text, kept as it was stored.
TEST_F(ProfileStoreTest, AProfileStoredAsABlobOrNullIsKeptAsideAndLogged) {
    const auto folder = std::filesystem::temp_directory_path() / ("doodle-profile-blob-" + std::to_string(::getpid()));
    // These are SQL literals, pasted unquoted into the statements below: a blob, a null and an
    // integer.
    for (const char* stored : {"X'7B22636F696E223A3132337D'", "NULL", "123"}) {
        SCOPED_TRACE(stored);
        Restart();
        // Each round needs a folder without an earlier copy. Otherwise data_damaged would be taken
        // and the new copy would go to the next name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto file = folder / "prefs.sqlite3";
        PlayerPrefs::UseStore(engine::PreferenceStore::OpenFile(file));
        // Creates the row first, because the UPDATE below changes existing rows and adds none.
        PlayerPrefs::SetString("data", "placeholder");
        // A second connection to the same file writes the raw value, since SetString can store
        // only text.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        const std::string update = std::string("UPDATE preferences SET value = ") + stored + " WHERE key = 'data'";
        ASSERT_EQ(sqlite3_exec(raw, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        engine::Log::TakeRecentLines();

        DataUser* store = NewStore();

        EXPECT_EQ(store->dataOfUser->coin, 600);
        EXPECT_TRUE(Logged("data_damaged"));
        EXPECT_TRUE(PlayerPrefs::Store().HoldsKey("data_damaged"));
        sqlite3_stmt* copy = nullptr;
        // IS is needed for the null round: NULL = NULL yields NULL, which sqlite3_column_int reads
        // as 0, while NULL IS NULL yields 1.
        const std::string same = std::string("SELECT value IS ") + stored + " FROM preferences WHERE key = 'data_damaged'";
        ASSERT_EQ(sqlite3_prepare_v2(raw, same.c_str(), -1, &copy, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(copy), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(copy, 0), 1) << "the copy is the value exactly as it was stored";
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has unfinalized statements.
        sqlite3_finalize(copy);
        sqlite3_close(raw);
        EXPECT_EQ(nlohmann::json::parse(PlayerPrefs::GetString("data"))["coin"], 600);
    }
    Restart();
    PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
    std::filesystem::remove_all(folder);
}

// Restart leaves the preferences in place here, as no new store is installed, so the copies pile
// up from one start to the next. Each load also puts a new profile under "data", which is why the
// damaged text is set again every time.
TEST_F(ProfileStoreTest, AnEarlierDamagedCopyIsNeverReplaced) {
    PlayerPrefs::SetString("data", "{broken one");
    NewStore();
    Restart();
    PlayerPrefs::SetString("data", "{broken two");
    NewStore();
    Restart();
    PlayerPrefs::SetString("data", "{broken two");  // the same text again is not copied twice
    NewStore();
    EXPECT_EQ(PlayerPrefs::GetString("data_damaged"), "{broken one");
    EXPECT_EQ(PlayerPrefs::GetString("data_damaged2"), "{broken two");
    EXPECT_FALSE(PlayerPrefs::HasKey("data_damaged3"));
}

TEST_F(ProfileStoreTest, WhenNoCopyCanBeKeptTheDamagedTextStaysUnderData) {
    PlayerPrefs::SetString("data_damaged", "older");
    // The first copy has no number, so numbering starts at 2. With the plain name that makes one
    // hundred taken slots.
    for (int slot = 2; slot <= 100; ++slot) PlayerPrefs::SetString("data_damaged" + std::to_string(slot), "older");
    PlayerPrefs::SetString("data", "{the only copy");
    DataUser* store = NewStore();
    EXPECT_EQ(store->dataOfUser->coin, 600);
    // Tries three ways to save in turn: a wallet change, a direct save and a pause. None may
    // overwrite the damaged text, so this profile lives in memory alone.
    store->dataOfUser->AddCoin(1);
    store->SaveDataFormFile(store->dataOfUser);
    world().SetPaused(true);
    EXPECT_EQ(PlayerPrefs::GetString("data"), "{the only copy");
}

}  // namespace
