// The services' web page in a real headless browser: a stroke drawn on its board with the
// mouse comes back as the recognizer's guesses.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

#include "BrowserSession.h"
#include "server_test_support.h"

namespace server::testing {
namespace {

// Pointer actions drawing a circle of `radius` pixels around the element's centre.
nlohmann::json CircleStroke(const nlohmann::json& element, int radius) {
    nlohmann::json actions = nlohmann::json::array();
    auto move = [&](double angle, int duration) {
        return nlohmann::json{{"type", "pointerMove"},
                              {"origin", element},
                              {"x", static_cast<int>(std::lround(radius * std::cos(angle)))},
                              {"y", static_cast<int>(std::lround(radius * std::sin(angle)))},
                              {"duration", duration}};
    };
    // The first move takes no time and happens before the button goes down, so the stroke starts
    // on the circle at (radius, 0) and not with a line from wherever the pointer was.
    actions.push_back(move(0, 0));
    actions.push_back({{"type", "pointerDown"}, {"button", 0}});
    constexpr int kSteps = 36;
    // Each step turns 10 degrees in 10 ms, and step 36 returns to the start, closing the circle.
    // With radius 180, step 1 rounds to (177, 31) and step 9 to (0, 180), straight below the
    // centre.
    for (int i = 1; i <= kSteps; ++i) actions.push_back(move(2 * M_PI * i / kSteps, 10));
    actions.push_back({{"type", "pointerUp"}, {"button", 0}});
    return actions;
}

// What the script returns once `done` holds for it, else its last answer; the browser works on
// its own clock, so this asks again (bounded) until the page has caught up.
nlohmann::json AskUntil(BrowserSession& browser, const std::string& script,
                        const std::function<bool(const nlohmann::json&)>& done) {
    nlohmann::json answer;
    // The pauses add up to about ten seconds at most, plus the time the scripts take. Running out
    // is not reported: the last answer is returned, so callers must check it themselves.
    for (int attempt = 0; attempt < 100; ++attempt) {
        answer = browser.Run(script);
        if (done(answer)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return answer;
}

// The page's list of guesses once it has some.
nlohmann::json GuessesOnThePage(BrowserSession& browser) {
    // After a timeout this can still be an empty list, which is why the tests assert on the
    // result.
    return AskUntil(browser, "return Array.from(document.querySelectorAll('#guesses li')).map(e => e.textContent);",
                    [](const nlohmann::json& guesses) { return guesses.is_array() && !guesses.empty(); });
}

// Each test gets a fresh fixture, and so its own services and browser. The members are built
// before SetUp decides whether to skip, so they are constructed even when the browser or the model
// is absent. They are destroyed in reverse order, so the browser goes before the services its page
// talks to.
class WebPage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!BrowserSession::BrowserInstalled()) GTEST_SKIP() << "Chromium and ChromeDriver are not installed";
        if (!GameModelPresent()) GTEST_SKIP() << "no trained model in data/recognizer";
        // Must come before the next line, which moves the classifier into the services and leaves
        // nothing here to check or use.
        ASSERT_TRUE(classifier_) << classifier_.error;
        services_ = std::make_unique<RunningServices>(ServiceConfig{}, std::move(classifier_));
        ASSERT_GT(services_->Port(), 0);
        ASSERT_TRUE(browser_.Problem().empty()) << browser_.Problem();
        ASSERT_TRUE(browser_.Open("http://127.0.0.1:" + std::to_string(services_->Port()) + "/"));
    }

    void KeepScreenshot(const std::string& name) {
        // Screenshots are written only when the variable is set and not empty. The folder must
        // already exist, since opening a stream does not create it.
        const char* folder = std::getenv("DOODLE_WEB_SCREENSHOT_DIR");
        if (folder && *folder) std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << browser_.Screenshot();
    }

    // These paths are relative to the working directory and match the ones GameModelPresent looks
    // for.
    recognizer::ClassifierLoad classifier_ =
        recognizer::DoodleClassifier::Load("data/recognizer/doodle_model.bin", "data/recognizer/classes.txt");
    std::unique_ptr<RunningServices> services_;
    BrowserSession browser_;
};

TEST_F(WebPage, ACircleDrawnWithTheMouseIsGuessed) {
    const auto board = browser_.Find("#board");
    ASSERT_TRUE(board);
    ASSERT_TRUE(browser_.Pointer(CircleStroke(*board, 180)));
    const nlohmann::json guesses = GuessesOnThePage(browser_);
    ASSERT_TRUE(guesses.is_array() && !guesses.empty()) << guesses.dump();
    EXPECT_LE(guesses.size(), 5u);
    bool circleAmongThem = false;
    // The circle may stand anywhere in the list, so the test does not depend on its exact rank.
    for (const auto& guess : guesses) circleAmongThem |= guess == "circle";
    EXPECT_TRUE(circleAmongThem) << guesses.dump();
    EXPECT_EQ(browser_.Run("return document.getElementById('board-status').textContent;"), "");
    KeepScreenshot("web-board.png");
}

TEST_F(WebPage, ClearEmptiesTheBoardAndTheGuesses) {
    const auto board = browser_.Find("#board");
    ASSERT_TRUE(board);
    ASSERT_TRUE(browser_.Pointer(CircleStroke(*board, 150)));
    // Waiting for guesses first makes the later check for an empty list mean something, and keeps
    // the awaited answer from arriving after the clear.
    ASSERT_FALSE(GuessesOnThePage(browser_).empty());
    const auto clear = browser_.Find("#clear");
    ASSERT_TRUE(clear);
    // The offsets of 0 put the pointer on the centre of the button, and pressing and releasing
    // there makes a click.
    ASSERT_TRUE(browser_.Pointer({{{"type", "pointerMove"}, {"origin", *clear}, {"x", 0}, {"y", 0}, {"duration", 0}},
                                  {{"type", "pointerDown"}, {"button", 0}},
                                  {{"type", "pointerUp"}, {"button", 0}}}));
    // Asked once, without AskUntil, so the list must already be empty when this script runs after
    // the click.
    EXPECT_EQ(browser_.Run("return document.querySelectorAll('#guesses li').length;"), 0);
    // Every pixel of the board is transparent again.
    EXPECT_EQ(browser_.Run("const c = document.getElementById('board');"
                           "return c.getContext('2d').getImageData(0, 0, c.width, c.height).data.some(v => v !== 0);"),
              false);
}

// Three installs sign in and submit; the page lists them best first, with their flags.
TEST_F(WebPage, TheLeaderboardListsTheBestScoresWithTheirFlags) {
    httplib::Client client("127.0.0.1", services_->Port());
    // The scores are in neither rising nor falling order, so a page listing players as they were
    // submitted, or in reverse, would fail.
    const std::vector<std::tuple<std::string, std::string, int>> players = {
        {"Mai", "VN", 9}, {"Lukas", "DE", 14}, {"Ana", "BR", 11}};
    for (const auto& [name, country, score] : players) {
        const auto signIn = client.Post("/signin", "{}", "application/json");
        ASSERT_TRUE(signIn && signIn->status == 200);
        // A missing token becomes an empty string here, so that fault would show up at the
        // submission below.
        const std::string token = nlohmann::json::parse(signIn->body).value("token", "");
        const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
        const nlohmann::json body = {{"score", score}, {"name", name}, {"country", country}};
        const auto submit = client.Post("/leaderboard/doodle_atlas_online/scores", bearer, body.dump(), "application/json");
        ASSERT_TRUE(submit && submit->status == 200) << (submit ? submit->body : "no answer");
    }
    // SetUp opened the page before any score existed, so it is loaded again to fetch the new ones.
    ASSERT_TRUE(browser_.Open("http://127.0.0.1:" + std::to_string(services_->Port()) + "/"));
    // Waits for as many rows as there are players. A row without a flag image yields an empty
    // string instead of a script error, so it shows up as a mismatch in the comparison below.
    const nlohmann::json rows = AskUntil(
        browser_,
        "return Array.from(document.querySelectorAll('#leaderboard tbody tr')).map(r => "
        "[r.querySelector('.rank').textContent, r.querySelector('.name').textContent, "
        "r.querySelector('.score').textContent, (r.querySelector('.flag img') || {}).alt || '']);",
        [&](const nlohmann::json& found) { return found.is_array() && found.size() == players.size(); });
    // Ranks and scores are strings because the script reads the text of the cells.
    const nlohmann::json expected = {{"1", "Lukas", "14", "DE"}, {"2", "Ana", "11", "BR"}, {"3", "Mai", "9", "VN"}};
    EXPECT_EQ(rows, expected);
    // Every flag comes from the page's own server and is drawn (once the browser has it).
    const nlohmann::json flagsDrawn = AskUntil(
        browser_, "return Array.from(document.querySelectorAll('.flag img')).every(i => i.complete && i.naturalWidth > 0);",
        [](const nlohmann::json& drawn) { return drawn == true; });
    // A failed image also counts as complete, hence the width test in the script. With no images
    // at all every() is true, so it is the row comparison above that shows the flags exist.
    EXPECT_EQ(flagsDrawn, true);
    KeepScreenshot("web-leaderboard.png");
}

}  // namespace
}  // namespace server::testing
