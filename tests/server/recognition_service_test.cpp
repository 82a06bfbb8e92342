/*
 * Posts drawings to a running recognition service and checks that it answers as the game's own
 * on-device path would. OnDeviceGuesses builds the reference from the same pointer path with the
 * same loaded classifier, so a difference points at how the service handles the ink, not at the
 * model. The first suite loads a fixture model. The tests with the trained model skip themselves
 * when its files are absent, and the last of them posts from several threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "recognizer/BoardTrace.h"
#include "server_test_support.h"

namespace server::testing {
namespace {

// What the game's on-device path answers for the same pointer path: the
// camera's world positions (y up, 100 pixels per unit on a 1920-pixel-high
// screen) with the board's own point spacing, classified in process.
std::vector<std::string> OnDeviceGuesses(const recognizer::DoodleClassifier& classifier, const PointerPath& path,
                                         double ySign = 1.0) {
    // The scale is 1920 / 19.2 = 100 pixels per unit, with the origin at the screen's centre. A
    // point at (640, 1060) becomes ((640 - 540) / 100, (1060 - 960) / 100) = (1, 1), after its
    // fractions of a pixel are cut off. A ySign of -1 turns the drawing upside down.
    constexpr double kWidth = 1080, kHeight = 1920, kPixelsPerUnit = kHeight / 19.2;
    recognizer::InkStrokes board;
    for (const auto& stroke : path) {
        recognizer::InkStroke samples;
        for (const ScreenPoint& p : stroke)
            samples.push_back({(static_cast<int>(p.x) - kWidth / 2) / kPixelsPerUnit,
                               ySign * (static_cast<int>(p.y) - kHeight / 2) / kPixelsPerUnit});
        // Points are thinned stroke by stroke, so the strokes stay separate and keep their order.
        board.push_back(recognizer::BoardTrace::KeepBoardPoints(samples));
    }
    // Ten is also the number of guesses the service returns, so the two lists can be compared
    // whole.
    return classifier.ClassifyStrokes(board, 10);
}

// The order of the members matters: they are built from top to bottom, so the model exists before
// it is loaded and the classifier before the services take it. They are destroyed in reverse,
// which ends the services first. GoogleTest builds a new fixture for each test.
class RecognitionService : public ::testing::Test {
protected:
    FixtureModel model_;
    recognizer::ClassifierLoad classifier_ = model_.Load();
    RunningServices services_{ServiceConfig{}, classifier_};
};

TEST_F(RecognitionService, CircleComesBackAsTenRankedClassNames) {
    // Stops with the load error when the fixture model is unusable, since the service would
    // otherwise just answer 503.
    ASSERT_TRUE(classifier_) << classifier_.error;
    const httplib::Result answer = services_.Recognize(RequestBody(InkOf(CirclePath())));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
    const nlohmann::json body = nlohmann::json::parse(answer->body);
    EXPECT_EQ(body.at(0), "SUCCESS");
    const std::vector<std::string> guesses = GuessesOf(answer->body);
    ASSERT_EQ(guesses.size(), 10u);
    const std::vector<std::string> classes = ReadLines(model_.ClassesPath());
    for (const std::string& guess : guesses)
        EXPECT_NE(std::find(classes.begin(), classes.end(), guess), classes.end()) << guess;
    // A set drops duplicates, so equal sizes mean that no class was named twice.
    EXPECT_EQ(std::set<std::string>(guesses.begin(), guesses.end()).size(), guesses.size());
}

TEST_F(RecognitionService, AnswersAsTheBoardsOwnClassifierWould) {
    // The second reference, with y flipped, must differ from the first. Otherwise a service that
    // mixed up the y direction could still pass.
    for (const PointerPath& path : {CirclePath(), LopsidedPath()}) {
        const std::vector<std::string> onDevice = OnDeviceGuesses(*classifier_.classifier, path);
        // The drawings are chosen so that reading the ink upside down would show.
        ASSERT_NE(onDevice, OnDeviceGuesses(*classifier_.classifier, path, -1.0));
        const httplib::Result answer = services_.Recognize(RequestBody(InkOf(path)));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        EXPECT_EQ(GuessesOf(answer->body), onDevice);
    }
}

TEST_F(RecognitionService, EmptyInkAnswersAnEmptyGuessList) {
    // No strokes at all, and one stroke without points. Both count as valid input and answer 200
    // with no guesses.
    for (const nlohmann::json& ink : {nlohmann::json::array(), nlohmann::json::parse("[[[],[],[]]]")}) {
        const httplib::Result answer = services_.Recognize(RequestBody(ink));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_TRUE(GuessesOf(answer->body).empty()) << ink;
    }
}

TEST_F(RecognitionService, EachAnswerHasItsOwnId) {
    // Both requests are the same, so an id derived from the ink alone would come out equal and
    // fail.
    const httplib::Result first = services_.Recognize(RequestBody(nlohmann::json::array()));
    const httplib::Result second = services_.Recognize(RequestBody(nlohmann::json::array()));
    ASSERT_TRUE(first && second);
    EXPECT_NE(nlohmann::json::parse(first->body)[1][0][0], nlohmann::json::parse(second->body)[1][0][0]);
}

TEST(RecognitionServiceWithoutModel, RefusesRecognitionButStillLooksUpCountries) {
    // A null classifier with a reason stands for a failed load. The services start all the same,
    // and the reason has to reach the client in the error text.
    const RunningServices services(ServiceConfig{}, {nullptr, "no model file"});
    const httplib::Result recognition = services.Recognize(RequestBody(InkOf(CirclePath())));
    ASSERT_TRUE(recognition);
    EXPECT_EQ(recognition->status, 503);
    EXPECT_NE(nlohmann::json::parse(recognition->body).at("error").get<std::string>().find("no model file"),
              std::string::npos);
    const httplib::Result country = services.Client().Get("/json/");
    ASSERT_TRUE(country);
    EXPECT_EQ(country->status, 200);
}

bool AmongFirst(const std::vector<std::string>& guesses, const std::string& name, size_t count) {
    // Taking the smaller of the two keeps the end inside the list: with two guesses and a count of
    // 3, both are searched and nothing beyond them.
    const auto end = guesses.begin() + static_cast<std::ptrdiff_t>(std::min(count, guesses.size()));
    return std::find(guesses.begin(), end, name) != end;
}

TEST(RecognitionServiceWithGameModel, AnswersWithTheGamesClassNamesAsTheDeviceDoes) {
    // Without the trained model the test is reported as skipped, not as passed or failed.
    if (!GameModelPresent()) GTEST_SKIP() << "the trained model is not in data/recognizer yet";
    ServiceConfig config;
    const recognizer::ClassifierLoad classifier = recognizer::DoodleClassifier::Load(config.modelPath, config.classesPath);
    ASSERT_TRUE(classifier) << classifier.error;
    const RunningServices services(config, classifier);
    const std::vector<std::string> classes = ReadLines(config.classesPath);
    // The first of each pair is both the trace label and the class name expected among the first
    // three guesses.
    for (const auto& [name, path] : {std::pair{"circle", CirclePath()}, std::pair{"triangle", TrianglePath()}}) {
        SCOPED_TRACE(name);
        const httplib::Result answer = services.Recognize(RequestBody(InkOf(path)));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        const std::vector<std::string> guesses = GuessesOf(answer->body);
        ASSERT_EQ(guesses.size(), 10u);
        for (const std::string& guess : guesses)
            EXPECT_NE(std::find(classes.begin(), classes.end(), guess), classes.end()) << guess;
        EXPECT_EQ(guesses, OnDeviceGuesses(*classifier.classifier, path));
        // Only ink read the right way up: upside down the triangle is an ice cream.
        EXPECT_TRUE(AmongFirst(guesses, name, 3)) << answer->body;
    }
}

// Drawings posted at once by several boards, with one classification at a time so that they
// wait and are classified in batches, get the answers the game's own path gives each of them.
TEST(RecognitionServiceWithGameModel, DrawingsClassifiedTogetherGetTheDevicesAnswers) {
    if (!GameModelPresent()) GTEST_SKIP() << "the trained model is not in data/recognizer yet";
    ServiceConfig config;
    config.workers = 1;
    const recognizer::ClassifierLoad classifier = recognizer::DoodleClassifier::Load(config.modelPath, config.classesPath);
    ASSERT_TRUE(classifier) << classifier.error;
    const RunningServices services(config, classifier);
    const std::vector<PointerPath> paths{CirclePath(), TrianglePath(), LopsidedPath()};
    // The references are worked out before any thread starts, so the comparison at the end is
    // against fixed lists.
    std::vector<std::vector<std::string>> onDevice;
    for (const PointerPath& path : paths) onDevice.push_back(OnDeviceGuesses(*classifier.classifier, path));
    constexpr int kBoards = 6, kDrawingsEach = 3;
    // Sized before the threads start, so the outer vector never moves while they run. Each thread
    // appends to its own element alone, which is why no lock is needed.
    std::vector<std::vector<std::vector<std::string>>> answers(kBoards);
    std::vector<std::thread> boards;
    for (int b = 0; b < kBoards; ++b)
        boards.emplace_back([&, b] {
            // Each board has its own client and keeps the connection open over its three drawings.
            httplib::Client client = services.Client();
            client.set_keep_alive(true);
            for (int d = 0; d < kDrawingsEach; ++d) {
                // Boards start at different drawings: 0, 1 and 2 open with the circle, the
                // triangle and the lopsided path, and board 4 sends (4 + 1) % 3 = 2, the lopsided
                // one, second. An answer handed to a neighbouring board would thus be compared
                // with another drawing's guesses.
                const PointerPath& path = paths[static_cast<size_t>(b + d) % paths.size()];
                const httplib::Result answer =
                    client.Post("/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8", RequestBody(InkOf(path)),
                                "application/json");
                // A failed request still fills its place, so later answers keep their index and
                // the check below finds three entries for each board.
                answers[b].push_back(answer && answer->status == 200 ? GuessesOf(answer->body)
                                                                     : std::vector<std::string>{"failed"});
            }
        });
    // Joining comes before the comparison, because answers may be read only once no thread writes
    // to it.
    for (std::thread& board : boards) board.join();
    for (int b = 0; b < kBoards; ++b)
        for (int d = 0; d < kDrawingsEach; ++d)
            EXPECT_EQ(answers[b][d], onDevice[static_cast<size_t>(b + d) % paths.size()]) << "board " << b << " drawing " << d;
}

}  // namespace
}  // namespace server::testing
