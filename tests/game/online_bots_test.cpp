/*
 * Runs the online boss drawer and the demonstration drawer on the virtual clock, with drawings
 * built in memory so that the points, scores and waits to expect can be worked out beforehand. A
 * boss test calls Words first, which installs the stored drawings and the matching word list, then
 * Boss, which starts a drawer and fixes its type. It then lets seconds pass and reads the drawer's
 * public fields. Where a test seeds the random generator it does so before both calls, because
 * starting a drawer already draws from it. The demonstration drawer needs no word list and takes
 * its samples straight from LoadData.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "game/online/AutoDraw.h"
#include "game/online/AutoDrawBasic.h"
#include "game/online/LevelManager.h"
#include "game/online/ListAutoDrawBasic.h"
#include "game/online/LoadData.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/drawing/LanguageLevelManager.h"
#include "game/economy/PenItem.h"

namespace {

// A stored drawing of `strokes` strokes of `points` points each, along a diagonal.
AutoDrawResources Drawing(int strokes, int points, const std::string& word = "cat") {
    // Drawing(2, 3) gives stroke 0 the points (0,0) (10,10) (20,20) and stroke 1 the points (0,1)
    // (10,11) (20,21), so y tells the strokes apart. Nothing caps the values: 200 points run up to
    // x 1990.
    AutoDrawResources drawing{word, {}};
    for (int s = 0; s < strokes; ++s) {
        ListStroke stroke;
        // List 0 holds x and list 1 holds y. Both exist even when points is 0, which makes a
        // stroke without points differ from a ListStroke without lists.
        stroke.secondList.resize(2);
        for (int p = 0; p < points; ++p) {
            stroke.secondList[0].thirdList.push_back(10 * p);
            stroke.secondList[1].thirdList.push_back(10 * p + s);
        }
        drawing.listStrokes.push_back(stroke);
    }
    return drawing;
}

// Bosses drawing a word list of `levels` words, each with 30 drawings made by `drawingOf`.
class BotTest : public GameWorldTest {
protected:
    // The drawings lie flat, level by level: drawing n of a level sits at level * 30 + n, so
    // number 5 of level 2 is at index 65. The block size of 30 must stay in step with that layout.
    void Words(int levels, const std::function<AutoDrawResources(int level, int n)>& drawingOf) {
        data = engine::GameObject::Create("LoadData")->AddComponent<LoadData>();
        std::vector<AutoDrawResources> all;
        for (int level = 0; level < levels; ++level) {
            for (int n = 0; n < 30; ++n) all.push_back(drawingOf(level, n));
        }
        data->dataAutoDraw = std::make_shared<const std::vector<AutoDrawResources>>(std::move(all));
        list = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        Frame();
        // The list is emptied after the manager's first frame, so that words it may load while
        // starting don't mix with the test's own.
        list->CleanLevel();
        list->levelOfTimesPlay.clear();
        for (int level = 0; level < levels; ++level) {
            Level word;
            word.id = level;
            word.keyword = "word" + std::to_string(level);
            list->levelOfTimesPlay.push_back(word);
        }
    }

    // Words must have run before this. The type is set after the frame because starting draws a
    // random one, which would replace a type set earlier.
    AutoDraw& Boss(TypeBot type) {
        auto* drawer = engine::GameObject::Create("Boss")->AddComponent<AutoDraw>();
        drawer->thisBoss = std::make_shared<Users>();
        Frame();  // starts: the type is drawn, the first drawing is being chosen
        drawer->typeOfBot = type;
        return *drawer;
    }

    LoadData* data = nullptr;
    LevelManager* list = nullptr;
};

TEST(BossCanvasTest, StoredPointsLandOnTheBossCanvas) {
    // Stored coordinates run from 0 to 255 and the boss canvas is 160 wide with y turned upside
    // down. The middle case shows the rounding: 128 * 160 / 255 is about 80.3, yet exactly 80 is
    // expected on both axes.
    struct Case {
        int x, y;
        engine::Vec2 at;
    };
    for (const Case c : {Case{255, 0, {160, 160}}, Case{0, 255, {0, 0}}, Case{128, 128, {80, 80}}, Case{0, 0, {0, 160}}}) {
        EXPECT_EQ(AutoDraw::BossPoint(c.x, c.y).x, c.at.x) << c.x;
        EXPECT_EQ(AutoDraw::BossPoint(c.x, c.y).y, c.at.y) << c.y;
    }
}

TEST_F(BotTest, AStrongBossNeverGivesUpAndScoresOncePerDrawing) {
    engine::Random::Seed(5);
    Words(4, [](int, int) { return Drawing(5, 3); });
    AutoDraw& boss = Boss(TypeBot::type3);
    // Three seconds are enough for the first drawing to be chosen and begun, but not for it to be
    // finished.
    Seconds(3);
    ASSERT_FALSE(boss.doneLine);
    EXPECT_EQ(boss.tempListAutoDraw.size(), 30u);
    EXPECT_TRUE(boss.limitIndexLine == 1 || boss.limitIndexLine == 2);
    // Four words of 15 points are 60 points, at most 12 s of drawing at a fifth of a second each,
    // so two minutes leave ample room for the pauses.
    Seconds(120);
    EXPECT_EQ(boss.limitDrawFailed, 0);
    EXPECT_EQ(boss.thisBoss->score, 4);
    // After the last word the boss stops with an empty canvas.
    EXPECT_TRUE(boss.Finished());
    EXPECT_TRUE(boss.listLine.empty());
    EXPECT_EQ(LevelManager::id, 0);  // the player's word has not moved
}

TEST_F(BotTest, AWeakBossGivesUpAtMostFourDrawingsInAGame) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        Words(12, [](int, int) { return Drawing(3, 2); });
        AutoDraw& boss = Boss(TypeBot::type1);
        Seconds(30);
        // Three strokes: given up only after the first.
        EXPECT_EQ(boss.limitIndexLine, 1);
        Seconds(300);
        // At least one failure is required for each seed; otherwise the upper limit would also
        // pass with a boss that never gives up.
        EXPECT_GE(boss.limitDrawFailed, 1);
        EXPECT_LE(boss.limitDrawFailed, 4);
        // Giving up costs no word: the score still reaches one point for each of the 12 words.
        EXPECT_EQ(boss.thisBoss->score, 12);
        // The next seed needs a fresh world, since Words creates a new LoadData and LevelManager.
        // The boss, data and list must not be used between here and that call.
        Restart();
    }
}

TEST_F(BotTest, APointComesEveryTenthToFifthOfASecond) {
    engine::Random::Seed(8);
    // Even at the fastest pace 200 points take 20 s, so the measured three seconds can't run into
    // the end of the stroke.
    Words(1, [](int, int) { return Drawing(1, 200); });
    AutoDraw& boss = Boss(TypeBot::type3);
    Seconds(1.6);  // the drawing is chosen
    const int before = boss.listLine.front()->positionCount();
    Seconds(3);
    const int placed = boss.listLine.front()->positionCount() - before;
    // At 0.2 s a point, 3 s give 15 points, and at 0.1 s they give 30. One more is allowed on each
    // side for points that fall on the edges of the window.
    EXPECT_GE(placed, 14);
    EXPECT_LE(placed, 31);
    // The stored line leaves the 255 range at its 27th point, x 260, but a placed point must stay
    // on the 160 canvas whatever was stored.
    for (const engine::Vec2 point : boss.listLine.front()->points()) {
        EXPECT_GE(point.x, 0);
        EXPECT_LE(point.x, 160);
        EXPECT_GE(point.y, 0);
        EXPECT_LE(point.y, 160);
    }
}

TEST_F(BotTest, FaultyStoredDrawingsAreReadWithinTheirBounds) {
    engine::Random::Seed(4);
    Words(2, [](int level, int) {
        AutoDrawResources drawing = Drawing(3, 4);
        drawing.listStrokes.insert(drawing.listStrokes.begin() + 1, ListStroke{});  // an empty stroke
        // The insert above moved the later strokes up by one, so index 2 is the former second
        // stroke: four x values against a single y.
        drawing.listStrokes[2].secondList[1].thirdList.resize(1);                    // y shorter than x
        if (level == 1) drawing.listStrokes.push_back(ListStroke{{LiskInk{{1, 2}}}});  // no y list at all
        return drawing;
    });
    AutoDraw& boss = Boss(TypeBot::type3);
    Seconds(60);
    // One point for each word: faulty strokes neither stop the boss nor cost it the drawing.
    EXPECT_EQ(boss.thisBoss->score, 2);
}

TEST_F(BotTest, ABossWithoutAUsableDrawingStaysIdle) {
    struct Case {
        const char* what;
        int levels, dataLevels;
        std::function<AutoDrawResources(int, int)> drawing;
    };
    const Case cases[] = {
        {"no stroke at all", 1, 1, [](int, int) { return AutoDrawResources{"cat", {}}; }},
        {"strokes without points", 1, 1, [](int, int) { return Drawing(3, 0); }},
        {"fewer drawings than the word list", 3, 1, [](int, int) { return Drawing(2, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Words(c.dataLevels, c.drawing);
        // Adds words that have no drawings and puts them first. In the last case the ids end up as
        // 2, 1, 0, so the first word's block would start at index 60 while only 30 drawings exist.
        for (int level = c.dataLevels; level < c.levels; ++level) {
            Level word;
            word.id = level;
            list->levelOfTimesPlay.insert(list->levelOfTimesPlay.begin(), word);
        }
        AutoDraw& boss = Boss(TypeBot::type3);
        Seconds(20);
        EXPECT_EQ(boss.thisBoss->score, 0);
        EXPECT_TRUE(boss.doneLine);
        Restart();
    }
}

TEST_F(BotTest, NoBossDrawsBeforeTheDrawingsAreLoaded) {
    Words(1, [](int, int) { return Drawing(2, 2); });
    // Dropped after Words but before the boss starts, so the drawer finds a LoadData whose list is
    // still null.
    data->dataAutoDraw.reset();
    AutoDraw& boss = Boss(TypeBot::type3);
    Seconds(10);
    EXPECT_TRUE(boss.tempListAutoDraw.empty());
    EXPECT_EQ(boss.thisBoss->score, 0);
}

TEST_F(BotTest, TheDemonstrationDrawerLoopsItsSamplesInTheChosenPen) {
    data = engine::GameObject::Create("LoadData")->AddComponent<LoadData>();
    // LoadData brings its own samples as soon as it is added; without them the checks below would
    // have nothing to draw.
    ASSERT_FALSE(data->dataAutoDrawBasic.empty());
    auto* drawer = engine::GameObject::Create("Demo")->AddComponent<AutoDrawBasic>();
    auto* drawers = engine::GameObject::Create("Demos")->AddComponent<ListAutoDrawBasic>();
    drawers->autoDrawBasics = {drawer};
    Seconds(3);
    EXPECT_FALSE(drawer->listLine.empty());
    EXPECT_GT(drawer->listLine.front()->positionCount(), 0);
    EXPECT_EQ(drawer->tempListAutoDraw.size(), 1u);
    // A new pen starts a new drawing at once.
    PenItem pen;
    drawers->ApplyPenToEveryDrawing(pen);
    // Checked with no frame in between: the restart has to happen inside ApplyPenToEveryDrawing.
    EXPECT_EQ(drawer->indexLine, 0);
    EXPECT_EQ(drawer->listLine.front()->positionCount(), 0);
    drawer->DestroyDrawLine();
    Frame();
    EXPECT_TRUE(drawer->listLine.empty());
    EXPECT_TRUE(drawer->endDraw);
}

// Every point the demonstration drawer places, in the order it places them.
struct PlacedPoint {
    int drawing, stroke, point;
    double time;
    engine::Vec2 at;
};

// Compares the point count of each line with the count of the frame before, so a point gets the
// time of the frame in which it first shows. A point placed and removed within one frame is not
// seen.
std::vector<PlacedPoint> WatchDrawer(const AutoDrawBasic& drawer, double seconds, const std::function<void()>& frame) {
    std::vector<PlacedPoint> placed;
    const engine::LineRenderer* firstLine = nullptr;
    std::vector<int> counts;
    int drawing = -1;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        frame();
        if (drawer.listLine.empty()) continue;
        // A different first line marks a new drawing. The counts are sized only here, so the
        // drawer must have a line for each stroke in its list by the time the first line appears.
        if (drawer.listLine.front().get() != firstLine) {
            firstLine = drawer.listLine.front().get();
            counts.assign(drawer.listLine.size(), 0);
            ++drawing;
        }
        for (size_t s = 0; s < drawer.listLine.size(); ++s) {
            const engine::LineRenderer& line = *drawer.listLine[s];
            for (int p = counts[s]; p < line.positionCount(); ++p) {
                placed.push_back({drawing, static_cast<int>(s), p, engine::Time::time(), line.GetPosition(p)});
            }
            counts[s] = line.positionCount();
        }
    }
    return placed;
}

// Stroke by stroke in drawing order: a point every 0.1 s, a second's pause after each stroke,
// the word in the caption. The point that ends the drawing ends it at once: the next sample
// replaces it and starts after the pause.
TEST_F(BotTest, TheDemonstrationDrawerReplaysEveryStrokeInOrderAndInTime) {
    data = engine::GameObject::Create("LoadData")->AddComponent<LoadData>();
    data->dataAutoDrawBasic = {Drawing(2, 3, "sun")};
    engine::GameObject::Create("Words")->AddComponent<LanguageLevelManager>();
    auto* caption = engine::GameObject::Create("Caption")->AddComponent<engine::Text>();
    auto* drawer = engine::GameObject::Create("Demo")->AddComponent<AutoDrawBasic>();
    // With a width equal to the stored range, x stays as stored and y becomes 255 - y, which keeps
    // the expected positions easy to compute.
    drawer->width = 255;
    drawer->keywordText = caption;
    const auto placed = WatchDrawer(*drawer, 4, [this] { Frame(); });
    EXPECT_EQ(caption->text, "This is the sun");
    constexpr double kFrameTime = 1.0 / 60, kSlack = 1e-6;
    struct Due {
        int drawing, stroke, point;
        double after;  // seconds after the point before
    };
    // Stroke 1 has a third point, but it ends the drawing and vanishes in the same frame. The wait
    // before drawing 1 is therefore 0.1 s for that unseen point plus the 1 s pause, 1.1 s in all.
    const std::vector<Due> due{{0, 0, 0, 0},   {0, 0, 1, 0.1}, {0, 0, 2, 0.1}, {0, 1, 0, 1.0},
                               {0, 1, 1, 0.1}, {1, 0, 0, 1.1}, {1, 0, 1, 0.1}};
    ASSERT_GE(placed.size(), due.size());
    for (size_t i = 0; i < due.size(); ++i) {
        const PlacedPoint& p = placed[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.drawing, due[i].drawing);
        EXPECT_EQ(p.stroke, due[i].stroke);
        EXPECT_EQ(p.point, due[i].point);
        // Stored (10 p, 10 p + s) on a canvas 255 wide with y up.
        EXPECT_FLOAT_EQ(p.at.x, 10.f * p.point);
        EXPECT_FLOAT_EQ(p.at.y, 255.f - (10.f * p.point + p.stroke));
        if (i == 0) continue;
        const double wait = p.time - placed[i - 1].time;
        EXPECT_GE(wait, due[i].after - kSlack);
        // Each wait ends on the frame that reaches it: up to a frame late, two over the unseen point.
        EXPECT_LE(wait, due[i].after + 2 * kFrameTime + kSlack);
    }
}

TEST_F(BotTest, AnEmptyDemonstrationListLeavesTheDrawerEmpty) {
    data = engine::GameObject::Create("LoadData")->AddComponent<LoadData>();
    // Cleared after the component is added, because LoadData arrives with samples of its own.
    data->dataAutoDrawBasic.clear();
    auto* drawer = engine::GameObject::Create("Demo")->AddComponent<AutoDrawBasic>();
    Seconds(2);
    EXPECT_TRUE(drawer->listLine.empty());
    EXPECT_TRUE(drawer->doneLine);
}

}  // namespace
