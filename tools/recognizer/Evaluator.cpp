/*
 * Measures a classifier on the validation drawings and returns the result as Markdown. Run turns
 * every drawing into several forms of input (as stored, replayed, canvas-like, and cut short), has
 * worker threads classify them, and judges each answer against the true label. Once the threads
 * have joined, it adds the outcomes up overall and per class, times single classifications on the
 * calling thread, and writes the tables.
 */
#include "Evaluator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

#include "recognizer/BoardTrace.h"
#include "recognizer/InkVector.h"

namespace trainer {
namespace {

using recognizer::BoardTrace;
using recognizer::InkStrokes;
using recognizer::InkVector;

struct Outcome {
    int rank = 0;            // place of the true class among the guesses
    bool wrongAndSure = false;  // best guess wrong with probability >= 0.5
};

// Sums outcomes and gives them as percentages; an empty tally gives 0 instead of dividing by zero.
struct Tally {
    long count = 0, top1 = 0, top3 = 0, sureWrong = 0;
    void Add(const Outcome& o) {
        ++count;
        top1 += o.rank < 1;
        top3 += o.rank < 3;
        sureWrong += o.wrongAndSure;
    }
    double Top1() const { return count ? 100.0 * top1 / count : 0.0; }
    double Top3() const { return count ? 100.0 * top3 / count : 0.0; }
    double SureWrong() const { return count ? 100.0 * sureWrong / count : 0.0; }
};

// The rank is the number of classes with a strictly higher probability, so a tie does not count
// against the true class. For {0.2, 0.5, 0.3} and truth 2 the rank is 1: a top-3 hit, not a top-1
// hit, and wrong and sure because the best guess has 0.5.
Outcome Judge(const std::vector<float>& p, int truth) {
    Outcome o;
    // No probabilities at all: a rank this large misses both top-1 and top-3, and the drawing
    // still counts in the totals.
    if (p.empty()) return {1 << 20, false};
    for (size_t i = 0; i < p.size(); ++i) o.rank += p[i] > p[truth];
    const auto best = std::max_element(p.begin(), p.end());
    o.wrongAndSure = (best - p.begin()) != truth && *best >= 0.5f;
    return o;
}

InkStrokes Prefix(const InkStrokes& strokes, size_t count) { return InkStrokes(strokes.begin(), strokes.begin() + count); }

// Seeded by the drawing's index alone, so a drawing is replayed the same way in every run and
// whichever thread takes it.
InkStrokes Replayed(const InkStrokes& strokes, size_t index) {
    std::mt19937_64 random(0xbadc0ffeeULL + index);
    return BoardTrace::Replay(strokes, recognizer::TraceVariation{}, random);
}

// As a web canvas would send it: the drawing unsimplified, 150 to 600 pixels
// wide anywhere on the canvas, sampled at a varying pointer speed with pixel
// jitter and whole-pixel coordinates, y down; no board rules beyond the dot.
InkStrokes CanvasLike(const InkStrokes& strokes, size_t index) {
    std::mt19937_64 random(0xc0ffee5eedULL + index);
    const recognizer::TraceVariation canvas{150.0, 600.0, 0.0, 0.0, 0.0, 1.5, 15.0, 1.0, false};
    // Drawn before the replay from the same generator; another order of draws would change every
    // canvas figure.
    const double left = std::uniform_real_distribution<double>(0.0, 400.0)(random);
    const double top = std::uniform_real_distribution<double>(0.0, 400.0)(random);
    InkStrokes world;
    for (const auto& stroke : BoardTrace::Replay(strokes, canvas, random)) {
        recognizer::InkStroke pixels;
        // Rounding is done in canvas pixels, where y grows downwards, and the minus turns y back.
        // With top 100 and p.y 30.4, the canvas row is 70 and the stored y -70.
        for (const auto& p : stroke) pixels.push_back({std::round(left + p.x), -std::round(top - p.y)});
        world.push_back(std::move(pixels));
    }
    return world;
}

std::string Percent(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

Evaluator::Evaluator(const DoodleDataset& data, const recognizer::DoodleClassifier& classifier, int threads)
    : data_(data), classifier_(classifier), threads_(threads) {}

std::string Evaluator::Run() {
    const auto& validation = data_.validation;
    const size_t n = validation.size();
    // One slot per drawing, so the tallies can be made in drawing order afterwards.
    std::vector<Outcome> plain(n), replayed(n), canvas(n), half(n), allButLast(n);
    std::vector<bool> hasPrefix(n);
    auto probabilities = [&](const InkStrokes& world) {
        return classifier_.Probabilities(InkVector::FromStrokes(world));
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads_; ++t)
        pool.emplace_back([&, t] {
            // The threads take drawings in turn: of three, thread 1 takes 1, 4, 7 and so on.
            // Neighbouring drawings are of the same class, so this also spreads the classes.
            for (size_t i = static_cast<size_t>(t); i < n; i += static_cast<size_t>(threads_)) {
                const auto& d = validation[i];
                plain[i] = Judge(probabilities(BoardTrace::Plain(d.strokes)), d.label);
                replayed[i] = Judge(probabilities(Replayed(d.strokes, i)), d.label);
                canvas[i] = Judge(probabilities(CanvasLike(d.strokes, i)), d.label);
                const size_t strokes = d.strokes.size();
                hasPrefix[i] = strokes >= 2;
                if (!hasPrefix[i]) continue;
                // Rounded up, so 5 strokes give 3 and 2 give 1. For 2 or 3 strokes this is the
                // same prefix as all but the last.
                half[i] = Judge(probabilities(Replayed(Prefix(d.strokes, (strokes + 1) / 2), i)), d.label);
                allButLast[i] = Judge(probabilities(Replayed(Prefix(d.strokes, strokes - 1), i)), d.label);
            }
        });
    for (auto& thread : pool) thread.join();

    Tally plainAll, replayAll, canvasAll, halfAll, butLastAll, completeOfPrefixed;
    std::vector<Tally> plainByClass(data_.classes.size()), replayByClass(data_.classes.size());
    for (size_t i = 0; i < n; ++i) {
        plainAll.Add(plain[i]);
        replayAll.Add(replayed[i]);
        canvasAll.Add(canvas[i]);
        plainByClass[validation[i].label].Add(plain[i]);
        replayByClass[validation[i].label].Add(replayed[i]);
        // A one-stroke drawing has no shorter form, and its half and allButLast slots still hold
        // the default rank 0, which would count as a top-1 hit.
        if (!hasPrefix[i]) continue;
        halfAll.Add(half[i]);
        butLastAll.Add(allButLast[i]);
        // The complete replays of just the drawings in the two prefix rows, so that those three
        // rows compare like with like.
        completeOfPrefixed.Add(replayed[i]);
    }

    // Latency of one classification, vector in, names out, on this thread.
    std::vector<double> micros;
    // Times at most 600 drawings. The validation set is stored class by class, so steps of 11
    // reach more classes than the first 600 would. The vector is made before the clock starts.
    for (size_t i = 0; i < std::min<size_t>(n, 600); ++i) {
        const auto vector = InkVector::FromStrokes(Replayed(validation[(i * 11) % n].strokes, i));
        const auto start = std::chrono::steady_clock::now();
        const auto names = classifier_.Classify(vector, 10);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // Sorted so that the median and p99 can be picked by position: entries 300 and 594 of 600.
    std::sort(micros.begin(), micros.end());

    std::ostringstream md;
    md << "| validation set (" << n << " drawings, " << validation.size() / data_.classes.size()
       << " per class) | top-1 % | top-3 % | best guess wrong with p >= 0.5, % |\n|---|---|---|---|\n";
    auto row = [&](const std::string& name, const Tally& t) {
        md << "| " << name << " | " << Percent(t.Top1()) << " | " << Percent(t.Top3()) << " | " << Percent(t.SureWrong())
           << " |\n";
    };
    row("plain (as stored)", plainAll);
    row("replayed as a player's pointer", replayAll);
    row("unsimplified, as a web canvas sends it", canvasAll);
    row("replayed, drawings of 2+ strokes, complete", completeOfPrefixed);
    row("replayed, first half of the strokes", halfAll);
    row("replayed, all strokes but the last", butLastAll);
    md << "\nClassification latency on one core (vector in, names out, " << micros.size()
       << " replayed drawings): median " << Percent(micros[micros.size() / 2] / 1000.0 * 1000.0) << " us, p99 "
       << Percent(micros[micros.size() * 99 / 100]) << " us.\n";

    std::vector<size_t> order(data_.classes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Best class first by top-3 hits, then top-1 hits, then name, which gives a fixed order for
    // ties. These are counts, not percentages, so classes compare evenly when they have equally
    // many validation drawings.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (plainByClass[a].top3 != plainByClass[b].top3) return plainByClass[a].top3 > plainByClass[b].top3;
        if (plainByClass[a].top1 != plainByClass[b].top1) return plainByClass[a].top1 > plainByClass[b].top1;
        return data_.classes[a] < data_.classes[b];
    });
    std::ostringstream good;
    int goodCount = 0;
    // Compares the unrounded value: a class at 89.96 is printed as 90.0 in the table but is not
    // listed here.
    for (size_t c : order)
        if (plainByClass[c].Top3() >= 90.0) good << (goodCount++ ? ", " : "") << data_.classes[c];
    md << "\nClasses with plain top-3 >= 90 % (" << goodCount << "): " << good.str() << ".\n";
    md << "\n| class | top-1 % | top-3 % | replayed top-1 % | replayed top-3 % |\n|---|---|---|---|---|\n";
    for (size_t c : order)
        md << "| " << data_.classes[c] << " | " << Percent(plainByClass[c].Top1()) << " | "
           << Percent(plainByClass[c].Top3()) << " | " << Percent(replayByClass[c].Top1()) << " | "
           << Percent(replayByClass[c].Top3()) << " |\n";
    return md.str();
}

}  // namespace trainer
