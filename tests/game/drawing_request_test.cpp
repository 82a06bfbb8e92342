/*
 * Checks both ends of the web recognizer's exchange: the JSON body built from the ink and the
 * screen size, and the guesses read out of the answer. The ink is shared, so strokes added later
 * show up in a record made earlier. Screen size and recognizer settings are global, so tests put
 * them back.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/input/Input.h"
#include "game/drawing/Datas.h"
#include "game/drawing/LineCreator.h"
#include "game/drawing/RecognizerSettings.h"
#include "game/drawing/RequestBodyText.h"

namespace {

class DrawingRequestTest : public ::testing::Test {
protected:
    DrawingRequestTest() { engine::Input::SetScreenSize(1080, 1920); }
    ~DrawingRequestTest() override { engine::Input::Reset(); }
};

TEST_F(DrawingRequestTest, TheBodyListsTheMembersInTheirOrder) {
    // A stroke is three lists of equal length, one entry per sample. The text is compared as a
    // whole, so the order of the members counts.
    auto ink = std::make_shared<Ink>(Ink{{{{50, 60}, {40, 45}, {0, 16}}}});
    EXPECT_EQ(
        Datas::ForInk(ink).GetData().dump(),
        R"({"input_type":0,"requests":[{"language":"quickdraw","writing_guide":{"width":1080,"height":960},)"
        R"("ink":[[[50,60],[40,45],[0,16]]]}]})");
    EXPECT_EQ(Request::GetRequestListNested({{{1}, {2}, {3}}}).dump(), "[[1],[2],[3]]");
}

TEST_F(DrawingRequestTest, TheWritingGuideIsTheScreenWidthAndHalfItsHeight) {
    const struct {
        // The half is an integer division that drops the remainder: 1281 gives 640 and 1 gives 0.
        int width, height, guideHeight;
    } cases[] = {{1080, 1920, 960}, {720, 1281, 640}, {1, 1, 0}};
    for (const auto& c : cases) {
        engine::Input::SetScreenSize(c.width, c.height);
        const Writing_guide guide = Writing_guide::ForScreen();
        EXPECT_EQ(guide.width, c.width);
        EXPECT_EQ(guide.height, c.guideHeight);
        EXPECT_EQ(guide.GetGuide().dump(), R"({"width":)" + std::to_string(c.width) + R"(,"height":)" +
                                               std::to_string(c.guideHeight) + "}");
    }
}

TEST_F(DrawingRequestTest, TheRecordFollowsTheLiveInk) {
    auto ink = std::make_shared<Ink>();
    const Datas datas = Datas::ForInk(ink);
    EXPECT_EQ(datas.GetData()["requests"][0]["ink"].dump(), "[]");
    ink->push_back({{{7}, {8}, {9}}});
    EXPECT_EQ(datas.GetData()["requests"][0]["ink"].dump(), "[[[7],[8],[9]]]");
}

TEST_F(DrawingRequestTest, TheKeptBodyTextIsTheFullDumpAfterEveryChange) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-5, 2000);
    auto ink = std::make_shared<Ink>();
    Datas datas = Datas::ForInk(ink);
    RequestBodyText body;
    EXPECT_EQ(body.Rebuild(datas), datas.GetData().dump());
    for (int step = 0; step < 400; ++step) {
        // Steps 0, 37, 74 and so on open a stroke, and the 36 steps after each add one sample to
        // it, so both kinds of growth are compared with the full dump.
        if (step % 37 == 0) ink->emplace_back();  // a new stroke, at first without samples
        if (!ink->empty() && step % 37 != 0) {
            for (auto& list : ink->back()) list.push_back(coordinate(random));
        }
        ASSERT_EQ(body.Rebuild(datas), datas.GetData().dump()) << "step " << step;
    }
    // A record rebuilt around a fresh ink, and one of another screen.
    ink = std::make_shared<Ink>(Ink{{{{1, 2}, {3, 4}, {0, 16}}}});
    datas = Datas::ForInk(ink);
    EXPECT_EQ(body.Rebuild(datas), datas.GetData().dump());
    // From here on the changes are not additions at the end of the ink: another width, a removed
    // stroke, a second request. Text kept from the last call must not survive them.
    datas.requests[0].writing_guide.width = 720;
    EXPECT_EQ(body.Rebuild(datas), datas.GetData().dump());
    ink->pop_back();
    EXPECT_EQ(body.Rebuild(datas), datas.GetData().dump());
    datas.requests.push_back(datas.requests[0]);
    EXPECT_EQ(body.Rebuild(datas), datas.GetData().dump());
}

// The path is root[1][0][1], whatever the first element says. Entries that are not strings are
// skipped, and a wrong shape, broken JSON or an empty body gives no guesses instead of an
// exception.
TEST(DrawingAnswerTest, GuessesAreReadFromTheSecondElementsFirstEntrysSecondList) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {R"(["OK",[["id",["mouse","squiggle"],[]]]])", {"mouse", "squiggle"}},
        {R"(["SUCCESS",[["id",["cat","dog"],[],{}]]])", {"cat", "dog"}},
        {R"(["ERROR"])", {}},
        {R"(["OK",[["id",[]]]])", {}},
        {R"(["OK",[["id","cat"]]])", {}},
        {R"(["OK",[["id",["cat",3,null,"dog"]]]])", {"cat", "dog"}},
        {R"({"a":[1,[[0,["cat"]]]]})", {}},
        {R"(["OK",[])", {}},
        {"", {}},
        {R"([0,[[0,["on","the","path"],"ignored"],["not read"]],"nor this"])", {"on", "the", "path"}},
    };
    for (const auto& [body, guesses] : cases) EXPECT_EQ(LineCreator::LoadTextJson(body), guesses) << body;
}

TEST(DrawingRecognizerSettingsTest, TheCommandLineChoosesTheRecognizer) {
    const struct {
        const char* recognizer;
        const char* url;
        bool accepted, offline;
        const char* requestUrl;
    } cases[] = {
        {"web", "http://10.0.0.2:9000/", true, false,
         "http://10.0.0.2:9000/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8"},
        {"offline", "", true, true,
         "http://10.0.0.2:9000/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8"},
        {"cloud", "http://elsewhere", false, true,
         "http://10.0.0.2:9000/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8"},
    };
    // The cases build on each other: the empty url of the second keeps the address set by the
    // first, and the refused third changes neither the address nor the offline choice.
    for (const auto& c : cases) {
        EXPECT_EQ(RecognizerSettings::Configure(c.recognizer, c.url), c.accepted) << c.recognizer;
        EXPECT_EQ(RecognizerSettings::UseOfflineModel(), c.offline) << c.recognizer;
        EXPECT_EQ(RecognizerSettings::RequestUrl(), c.requestUrl) << c.recognizer;
    }
    RecognizerSettings::SetUseOfflineModel(true);
    RecognizerSettings::SetUrl(RecognizerSettings::kDefaultUrl);
}

}  // namespace
