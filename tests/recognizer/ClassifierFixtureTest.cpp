/*
 * Runs the committed model on recorded drawings and compares its answers with those stored beside
 * them. The model and the drawings are loaded once for the suite and shared by the tests, which
 * only read them. Each test first asserts that the load succeeded, because the classifier is
 * reached through that result. Beyond the recorded answers, the tests compare batches with single
 * calls, vary the number of names asked for, and call the classifier from several threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "recognizer/DoodleClassifier.h"
#include "recognizer/InkVector.h"

namespace recognizer {
namespace {

// The committed model and its recorded answers to the hand-built drawings
// (regenerated with `doodle-atlas-train fixtures` whenever the model changes).
struct Fixture {
    std::string name;
    InkStrokes world;
    std::vector<std::string> guesses;
    std::vector<double> probabilities;
};

std::vector<Fixture> LoadFixtures() {
    // The path is relative, so the tests must run from the directory that contains data. If the
    // file cannot be opened the list is simply empty, which the size check in the first test
    // reports.
    std::ifstream in("data/recognizer/fixtures.jsonl");
    std::vector<Fixture> fixtures;
    std::string line;
    while (std::getline(in, line)) {
        const auto record = nlohmann::json::parse(line);
        Fixture f{record["name"], {}, record["guesses"], record["probabilities"]};
        // A stroke is stored as one array of x values and one of y values. The y values are
        // negated because stored drawings grow downward, while the classifier takes world strokes
        // that grow upward.
        for (const auto& stroke : record["drawing"]) {
            InkStroke points;
            for (size_t i = 0; i < stroke[0].size(); ++i)
                points.push_back({stroke[0][i].get<double>(), -stroke[1][i].get<double>()});
            f.world.push_back(points);
        }
        fixtures.push_back(std::move(f));
    }
    return fixtures;
}

class ClassifierFixtureTest : public testing::Test {
protected:
    // A failed load is kept rather than reported here, so that each test can fail with the
    // loader's own message.
    static void SetUpTestSuite() {
        load_ = new ClassifierLoad(DoodleClassifier::Load("data/recognizer/doodle_model.bin", "data/recognizer/classes.txt"));
        fixtures_ = new std::vector<Fixture>(LoadFixtures());
    }
    static void TearDownTestSuite() {
        delete load_;
        delete fixtures_;
    }
    static ClassifierLoad* load_;
    static std::vector<Fixture>* fixtures_;
};

ClassifierLoad* ClassifierFixtureTest::load_ = nullptr;
std::vector<Fixture>* ClassifierFixtureTest::fixtures_ = nullptr;

TEST_F(ClassifierFixtureTest, CommittedModelLoadsWithTheClassList) {
    ASSERT_TRUE(*load_) << load_->error;
    const auto& classes = load_->classifier->Classes();
    EXPECT_EQ(classes.size(), 345u);
    EXPECT_NE(std::find(classes.begin(), classes.end(), "The Eiffel Tower"), classes.end());
    EXPECT_NE(std::find(classes.begin(), classes.end(), "computer"), classes.end());
    EXPECT_GE(fixtures_->size(), 8u);
}

// Same ten names as recorded, in the same order up to near-ties, with the
// recorded probabilities.
TEST_F(ClassifierFixtureTest, FixtureDrawingsGiveTheRecordedAnswers) {
    ASSERT_TRUE(*load_) << load_->error;
    const DoodleClassifier& classifier = *load_->classifier;
    for (const Fixture& f : *fixtures_) {
        const std::vector<float> p = classifier.Probabilities(InkVector::FromStrokes(f.world));
        ASSERT_EQ(p.size(), classifier.Classes().size()) << f.name;
        // Looks up a class's probability by name. A name missing from the class list gives -1,
        // which no probability can match, so the comparison fails instead of reading past the end.
        auto chance = [&](const std::string& name) {
            const auto at = std::find(classifier.Classes().begin(), classifier.Classes().end(), name);
            return at == classifier.Classes().end() ? -1.0 : static_cast<double>(p[at - classifier.Classes().begin()]);
        };
        ASSERT_EQ(f.guesses.size(), 10u) << f.name;
        for (size_t i = 0; i < f.guesses.size(); ++i) {
            EXPECT_NEAR(chance(f.guesses[i]), f.probabilities[i], 1e-3) << f.name << " guess " << i;
            // A later guess may beat an earlier one by up to 1e-4, so two nearly equal classes can
            // swap places without failing the test.
            if (i > 0) EXPECT_GE(chance(f.guesses[i - 1]), chance(f.guesses[i]) - 1e-4) << f.name << " order " << i;
        }
        // Compares probabilities rather than names at each rank. If classes at 0.04003 and 0.04001
        // trade places, the difference is 0.00002 and still passes; a really different answer does
        // not.
        const std::vector<std::string> top = classifier.ClassifyStrokes(f.world, 10);
        for (size_t i = 0; i < top.size(); ++i)
            EXPECT_NEAR(chance(top[i]), chance(f.guesses[i]), 1e-4) << f.name << ": " << top[i] << " vs " << f.guesses[i];
    }
}

// A fixture named after a class is a drawing the recognizer must read: its
// word among the three guesses the game checks.
TEST_F(ClassifierFixtureTest, DrawingsNamedAfterAClassAreRecognised) {
    ASSERT_TRUE(*load_) << load_->error;
    const auto& classes = load_->classifier->Classes();
    int named = 0;
    for (const Fixture& f : *fixtures_) {
        if (std::find(classes.begin(), classes.end(), f.name) == classes.end()) continue;
        ++named;
        const std::vector<std::string> top = load_->classifier->ClassifyStrokes(f.world, 3);
        EXPECT_NE(std::find(top.begin(), top.end(), f.name), top.end()) << f.name << " read as " << top[0];
    }
    // Fixtures whose name is not a class are skipped above, so this count keeps the test from
    // passing with little or nothing checked.
    EXPECT_GE(named, 9);
}

// Drawings classified together, in batches of any size and with a blank among them, get
// exactly the probabilities each gets alone.
TEST_F(ClassifierFixtureTest, ABatchGivesEachDrawingExactlyItsOwnProbabilities) {
    ASSERT_TRUE(*load_) << load_->error;
    const DoodleClassifier& classifier = *load_->classifier;
    std::vector<std::vector<double>> vectors;
    for (const Fixture& f : *fixtures_) vectors.push_back(InkVector::FromStrokes(f.world));
    // The blank goes in second place, so each batch below, being a prefix of this list, contains
    // it. Size 2 ends with the blank and size 3 has a drawing after it, which would show results
    // shifted by one.
    vectors.insert(vectors.begin() + 1, std::vector<double>{});
    std::vector<std::vector<float>> alone;
    for (const auto& vector : vectors) alone.push_back(classifier.Probabilities(vector));
    for (size_t size : {size_t{2}, size_t{3}, vectors.size()}) {
        const std::vector<std::vector<double>> batch(vectors.begin(), vectors.begin() + size);
        const std::vector<std::vector<float>> together = classifier.ProbabilitiesOfBatch(batch);
        ASSERT_EQ(together.size(), size);
        // The floats are compared without tolerance: batching must not change even the last bit.
        for (size_t i = 0; i < size; ++i) EXPECT_EQ(together[i], alone[i]) << "drawing " << i << " of " << size;
    }
    EXPECT_TRUE(alone[1].empty()) << "no drawing, no probabilities";
}

TEST_F(ClassifierFixtureTest, AsksForKNamesAndGetsAtMostK) {
    ASSERT_TRUE(*load_) << load_->error;
    const InkStrokes& circle = fixtures_->front().world;
    EXPECT_EQ(load_->classifier->ClassifyStrokes(circle, 3).size(), 3u);
    EXPECT_EQ(load_->classifier->ClassifyStrokes(circle, 0).size(), 0u);
    // Asking for more names than there are classes gives each class once, not an error or padding.
    EXPECT_EQ(load_->classifier->ClassifyStrokes(circle, 1000).size(), 345u);
    EXPECT_TRUE(load_->classifier->Classify({}, 10).empty());
}

TEST_F(ClassifierFixtureTest, ConcurrentCallersGetTheSameAnswers) {
    ASSERT_TRUE(*load_) << load_->error;
    const DoodleClassifier& classifier = *load_->classifier;
    std::vector<std::vector<std::string>> expected;
    for (const Fixture& f : *fixtures_) expected.push_back(classifier.ClassifyStrokes(f.world, 10));
    // Each thread adds to its own element, so no lock is needed, and the counts are read only
    // after the joins. The thread number is captured by value because the loop variable changes
    // while the threads run.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t i = 0; i < fixtures_->size(); ++i)
                    mismatches[t] += classifier.ClassifyStrokes((*fixtures_)[i].world, 10) != expected[i];
        });
    for (auto& caller : callers) caller.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << "caller " << t;
}

}  // namespace
}  // namespace recognizer
