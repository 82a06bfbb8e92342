/*
 * Checks the coin and hint arithmetic of DataOfUser and the level-up rule on plain records,
 * without a game world. Each wallet row sets a starting balance, attaches a listener, performs one
 * operation and compares both the balance and the totals announced through EventDispacher. The
 * dispatcher is shared by the whole process, so the listener has to detach itself when its test
 * ends.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/LevelUp.h"

namespace {

// Listens to both totals for the length of one test.
class TotalsHeard {
public:
    TotalsHeard() {
        EventDispacher<std::int64_t>::AddListener(EventName::On_Coin_Changed, Callback<std::int64_t>(this, &TotalsHeard::Coin));
        EventDispacher<std::int64_t>::AddListener(EventName::On_Hint_Changed, Callback<std::int64_t>(this, &TotalsHeard::Hint));
    }
    // Removal passes callbacks built anew from the same object and method, so these must match the
    // ones added in the constructor. A listener left behind would be called on a destroyed object
    // by the next test's events.
    ~TotalsHeard() {
        EventDispacher<std::int64_t>::RemoveListener(EventName::On_Coin_Changed, Callback<std::int64_t>(this, &TotalsHeard::Coin));
        EventDispacher<std::int64_t>::RemoveListener(EventName::On_Hint_Changed, Callback<std::int64_t>(this, &TotalsHeard::Hint));
    }
    std::vector<std::int64_t> coins, hints;

private:
    void Coin(std::int64_t total) { coins.push_back(total); }
    void Hint(std::int64_t total) { hints.push_back(total); }
};

enum class Op { AddCoin, SpendCoin, AddHint, SpendHint };

// One row of the table. Raised says whether the total is announced, which is not the same as a
// change: spending a hint at 0 leaves 0 and still announces it. The text in what also becomes the
// test's name.
struct WalletCase {
    const char* what;
    Op op;
    std::int64_t start;
    std::int64_t amount;
    std::int64_t after;
    bool raised;
};

class WalletTest : public ::testing::TestWithParam<WalletCase> {};

TEST_P(WalletTest, ChangesTheBalanceAndAnnouncesTheNewTotal) {
    const WalletCase& c = GetParam();
    DataOfUser profile = DataOfUser::NewPlayer();
    const bool coins = c.op == Op::AddCoin || c.op == Op::SpendCoin;
    (coins ? profile.coin : profile.hint) = c.start;
    // Attached after the starting balance is set, so it hears nothing but the operation under
    // test.
    TotalsHeard heard;
    switch (c.op) {
        case Op::AddCoin: profile.AddCoin(c.amount); break;
        case Op::SpendCoin: profile.SpendCoin(c.amount); break;
        case Op::AddHint: profile.AddHint(c.amount); break;
        case Op::SpendHint: profile.SpendHint(c.amount); break;
    }
    EXPECT_EQ(coins ? profile.coin : profile.hint, c.after);
    const auto& totals = coins ? heard.coins : heard.hints;
    // Compares the full list, so announcing the same total twice fails as well.
    EXPECT_EQ(totals, c.raised ? std::vector<std::int64_t>{c.after} : std::vector<std::int64_t>{});
    // The other currency must stay silent.
    EXPECT_TRUE((coins ? heard.hints : heard.coins).empty());
}

// Above the 32-bit range, to catch a balance or an amount cut to 32 bits on the way.
const std::int64_t kBig = std::int64_t{5'000'000'000};
const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// A balance already below zero is left alone without an event, while an overspend such as 600 -
// 700 stops at 0 and is announced. Spending a negative amount adds it: taking kMin from
// 5,000,000,000 would pass the top of the range, so the result is kMax. kMin also has no positive
// counterpart in 64 bits, so it cannot simply be negated.
INSTANTIATE_TEST_SUITE_P(
    Wallet, WalletTest,
    ::testing::Values(WalletCase{"add", Op::AddCoin, 600, 50, 650, true},
                      WalletCase{"negative add ignored", Op::AddCoin, 600, -5, 600, false},
                      WalletCase{"beyond 32 bits", Op::AddCoin, kBig, 1, kBig + 1, true},
                      WalletCase{"spend", Op::SpendCoin, 600, 500, 100, true},
                      WalletCase{"overspend floors at 0", Op::SpendCoin, 600, 700, 0, true},
                      WalletCase{"negative balance untouched", Op::SpendCoin, -3, 1, -3, false},
                      WalletCase{"hint add", Op::AddHint, 1, 5, 6, true},
                      WalletCase{"hint on negative balance", Op::AddHint, -1, 5, -1, false},
                      WalletCase{"hint spend", Op::SpendHint, 1, 1, 0, true},
                      WalletCase{"hint spend at 0", Op::SpendHint, 0, 1, 0, true},
                      WalletCase{"hint negative balance", Op::SpendHint, -2, 1, -2, false},
                      // A balance at the end of the range saturates instead of overflowing.
                      WalletCase{"add at the top saturates", Op::AddCoin, kMax, 50, kMax, true},
                      WalletCase{"huge add saturates", Op::AddCoin, kBig, kMax, kMax, true},
                      WalletCase{"negative spend saturates", Op::SpendCoin, kBig, kMin, kMax, true},
                      WalletCase{"hint add at the top saturates", Op::AddHint, kMax, 1, kMax, true},
                      WalletCase{"huge hint spend floors at 0", Op::SpendHint, 3, kMax, 0, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // differ, so "hint spend at 0" becomes hint_spend_at_0. Two rows must not end up with the
        // same name.
        std::string name = info.param.what;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A level costs 500 exp, and one call grants at most one level. With 1100 exp the player reaches
// level 2 and keeps 600, although that would pay for another.
TEST(LevelUpTest, OneLevelAGameAndTheRemainderStays) {
    struct Case {
        std::int64_t exp;
        std::int32_t levelAfter;
        std::int64_t expAfter;
        bool up;
    };
    for (const Case& c : {Case{450, 1, 450, false}, Case{500, 2, 0, true}, Case{1100, 2, 600, true}, Case{525, 2, 25, true}}) {
        DataOfUser profile = DataOfUser::NewPlayer();
        profile.exp = c.exp;
        EXPECT_EQ(LevelUp::CheckLevelUp(profile), c.up) << c.exp;
        EXPECT_EQ(profile.level, c.levelAfter) << c.exp;
        EXPECT_EQ(profile.exp, c.expAfter) << c.exp;
    }
    DataOfUser top = DataOfUser::NewPlayer();
    top.level = std::numeric_limits<std::int32_t>::max();
    top.exp = 500;
    // At the top level the call still reports a level up, even though the number cannot rise.
    EXPECT_TRUE(LevelUp::CheckLevelUp(top));
    EXPECT_EQ(top.level, std::numeric_limits<std::int32_t>::max()) << "the top level stays, it does not wrap";
    EXPECT_FLOAT_EQ(LevelUp::ValueSlider(0), 0.0f);
    // The slider shows exp as a fraction of the 500 needed: 250 / 500 = 0.5.
    EXPECT_FLOAT_EQ(LevelUp::ValueSlider(250), 0.5f);
    EXPECT_FLOAT_EQ(LevelUp::ValueSlider(500), 1.0f);
}

}  // namespace
