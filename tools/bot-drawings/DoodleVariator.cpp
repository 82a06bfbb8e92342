/*
 * Turns the strokes of a base doodle into a timed drawing on a 0..255 card. Vary picks one way,
 * alters each stroke on its own, then changes the stroke order, sometimes adds a touch-up and
 * reshapes the whole, while Clean only resamples. Both end in Store, which fits, thins and times
 * the points. Every random choice comes from the caller's one generator, so adding, removing or
 * moving a draw changes everything drawn after it.
 */
#include "DoodleVariator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Resample's step in VaryStroke and Clean. MoveEnd turns lengths into point counts with it, so it
// expects a path resampled at this spacing.
constexpr double kTraceSpacing = 2.0;

double Distance(const DoodlePoint& a, const DoodlePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double Length(const DoodlePath& path) {
    double length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += Distance(path[i - 1], path[i]);
    return length;
}

bool IsClosed(const DoodlePath& path) {
    const double length = Length(path);
    // The gap allowed between the ends grows with the outline: 4 units up to a length of 80, and
    // 10 units for a length of 200.
    return path.size() > 3 && Distance(path.front(), path.back()) < std::max(4.0, 0.05 * length);
}

// Points every `spacing` units along the path, as a pointer sampled at a steady rate.
DoodlePath Resample(const DoodlePath& path, double spacing) {
    DoodlePath out{path.front()};
    double carried = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const DoodlePoint a = path[i - 1], b = path[i];
        const double segment = Distance(a, b);
        // The distance left over from earlier segments shortens the first step here. With spacing
        // 2, a segment of 5 gets points at 2 and 4 and carries 1, so the next segment's first
        // point lies 1 unit in. A segment of zero length never enters the loop, so nothing is
        // divided by zero.
        double along = spacing - carried;
        while (along <= segment) {
            const double f = along / segment;
            out.push_back({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
            along += spacing;
        }
        carried = segment - (along - spacing);
    }
    // The true end is kept unless the last sample already lies within 0.3 of it. The line after
    // repeats the point of a one-point path, so the result has at least two points.
    if (Distance(out.back(), path.back()) > 0.3) out.push_back(path.back());
    if (out.size() < 2) out.push_back(path.back());
    return out;
}

// A closed shape is started somewhere else along its outline.
DoodlePath ShiftStart(const DoodlePath& closed, double fraction) {
    // The last point is dropped as the double of the first, and the new first point is repeated at
    // the end, so the outline closes exactly even if it had a small gap.
    DoodlePath ring(closed.begin(), closed.end() - 1);
    const long n = long(ring.size());
    // The second modulo brings a negative shift into 0..n-1: with n = 100 and a fraction of -0.15,
    // -15 becomes 85.
    const long shift = ((long(std::lround(fraction * n)) % n) + n) % n;
    std::rotate(ring.begin(), ring.begin() + shift, ring.end());
    ring.push_back(ring.front());
    return ring;
}

// Runs the stroke's end on along its last direction (delta > 0) or stops it short (delta < 0).
void MoveEnd(DoodlePath& path, double delta) {
    if (path.size() < 3) return;
    if (delta < 0) {
        // Cuts whole points, so -5 removes 2 and -1 removes none. Callers go no lower than -5 and
        // the path has at least 3 points here, so the unsigned subtraction can't wrap.
        const std::size_t keep = std::max<std::size_t>(2, path.size() - std::size_t(-delta / kTraceSpacing));
        path.resize(keep);
        return;
    }
    const DoodlePoint end = path.back();
    // The direction is taken from three points back, or from the start of a 3-point path, so that
    // one short last step doesn't decide it.
    const DoodlePoint before = path[path.size() - std::min<std::size_t>(path.size(), 4)];
    const double d = Distance(end, before);
    if (d < 1e-6) return;
    const double ux = (end.x - before.x) / d, uy = (end.y - before.y) / d;
    for (double s = kTraceSpacing; s <= delta; s += kTraceSpacing) path.push_back({end.x + ux * s, end.y + uy * s});
}

// The hand's slow sway across the stroke and its small tremor.
void Wobble(DoodlePath& path, SeededRandom& random, double sway) {
    const double wave1 = random.Uniform(60, 170), wave2 = random.Uniform(25, 60);
    const double phase1 = random.Uniform(0, 2 * kPi), phase2 = random.Uniform(0, 2 * kPi);
    const double amp1 = sway * random.Uniform(0.4, 1.0), amp2 = sway * random.Uniform(0.1, 0.4);
    // Directions and distances are read from this copy; reading the path being changed would let
    // each moved point bend the offset of the next.
    const DoodlePath original = path;
    double along = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) along += Distance(original[i - 1], original[i]);
        // The neighbours on both sides give the stroke's direction, and an end point stands in for
        // its own missing neighbour. The floor on d avoids a division by zero when the two
        // coincide.
        const DoodlePoint a = original[i == 0 ? 0 : i - 1], b = original[std::min(i + 1, original.size() - 1)];
        const double d = std::max(1e-6, Distance(a, b));
        const double nx = -(b.y - a.y) / d, ny = (b.x - a.x) / d;
        const double offset = amp1 * std::sin(2 * kPi * along / wave1 + phase1) +
                              amp2 * std::sin(2 * kPi * along / wave2 + phase2);
        path[i].x = original[i].x + nx * offset + random.Normal(0, 0.35);
        path[i].y = original[i].y + ny * offset + random.Normal(0, 0.35);
    }
}

DoodlePoint Centroid(const DoodlePath& path) {
    DoodlePoint c;
    for (const DoodlePoint& p : path) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= double(path.size());
    c.y /= double(path.size());
    return c;
}

// One stroke as this person draws it: where it starts, which way it goes, how it ends.
DoodlePath VaryStroke(const DoodlePath& base, SeededRandom& random) {
    DoodlePath path = Resample(base, kTraceSpacing);
    // Settled once, before the ends are moved, because the moves below can open or overlap a
    // closed outline.
    const bool closed = IsClosed(path);
    if (closed && random.Chance(0.5)) path = ShiftStart(path, random.Uniform(-0.15, 0.15));
    if (random.Chance(0.25)) std::reverse(path.begin(), path.end());
    // MoveEnd only works on the back of a path, so the stroke is turned round to change its start
    // and then turned back.
    if (!closed && random.Chance(0.5)) {
        std::reverse(path.begin(), path.end());
        MoveEnd(path, random.Uniform(-4, 6));
        std::reverse(path.begin(), path.end());
    }
    MoveEnd(path, closed ? random.Uniform(-5, 9) : random.Uniform(-4, 6));
    // Scaling about the stroke's own centre changes its size without dragging it across the card;
    // dx and dy then shift it. This comes after MoveEnd, which counts on the resampled spacing.
    const DoodlePoint centre = Centroid(path);
    const double scale = random.Uniform(0.93, 1.07);
    const double dx = random.Normal(0, 2.5), dy = random.Normal(0, 2.5);
    for (DoodlePoint& p : path) {
        p.x = centre.x + (p.x - centre.x) * scale + dx;
        p.y = centre.y + (p.y - centre.y) * scale + dy;
    }
    Wobble(path, random, random.Uniform(0.6, 2.6));
    return path;
}

// Another stroke order: a pair of neighbouring strokes swapped, the first stroke mostly kept.
void ShuffleOrder(std::vector<DoodlePath>& strokes, SeededRandom& random) {
    if (strokes.size() < 2) return;
    const int swaps = random.Chance(0.4) ? random.Int(1, 2) : 0;
    for (int s = 0; s < swaps; ++s) {
        // With two strokes the only pair starts at 0. Starting from 1 there would ask Int for the
        // range 1 to 0, whose span of 0 would be a modulo by zero.
        const int first = random.Chance(0.8) && strokes.size() > 2 ? 1 : 0;
        const int i = random.Int(first, int(strokes.size()) - 2);
        std::swap(strokes[std::size_t(i)], strokes[std::size_t(i) + 1]);
    }
}

// A short piece of a stroke gone over again, as people touch up a line.
void AddTouchUp(std::vector<DoodlePath>& strokes, SeededRandom& random) {
    const DoodlePath& source = strokes[std::size_t(random.Int(0, int(strokes.size()) - 1))];
    if (source.size() < 10) return;
    // A source of 40 points gives a piece of 4 to 9. The minimum of 10 points above keeps count
    // within the source, so the range for from is valid.
    const int count = std::max(4, int(double(source.size()) * random.Uniform(0.1, 0.25)));
    const int from = random.Int(0, int(source.size()) - count);
    DoodlePath piece(source.begin() + from, source.begin() + from + count);
    const double dx = random.Normal(0, 1.5), dy = random.Normal(0, 1.5);
    for (DoodlePoint& p : piece) {
        p.x += dx;
        p.y += dy;
    }
    // The source is a reference into strokes, and this push may reallocate them, so the piece has
    // to be copied out beforehand.
    strokes.push_back(std::move(piece));
}

// Other proportions, slant and a tilt of a few degrees, about the card's centre.
void Reshape(std::vector<DoodlePath>& strokes, SeededRandom& random) {
    // The exponential keeps the factor positive. Width is multiplied and height divided by it,
    // which preserves area: at 1.1, a 100 by 100 shape becomes 110 by about 91. One set of values
    // serves all strokes, so they stay in place relative to each other.
    const double aspect = std::exp(random.Normal(0, 0.09));
    const double angle = random.Uniform(-6, 6) * kPi / 180.0;
    const double shear = random.Uniform(-0.06, 0.06);
    const double c = std::cos(angle), s = std::sin(angle);
    for (DoodlePath& path : strokes) {
        for (DoodlePoint& p : path) {
            const double x = (p.x - 128) * aspect + shear * (p.y - 128), y = (p.y - 128) / aspect;
            p = {128 + c * x - s * y, 128 + s * x + c * y};
        }
    }
}

// Keeps the points that carry the shape (Ramer-Douglas-Peucker).
void Simplify(const DoodlePath& path, std::size_t first, std::size_t last, double tolerance, std::vector<bool>& keep) {
    // Nothing lies between the two ends. The caller marks the outermost ends as kept; this
    // function only marks points between them.
    if (last <= first + 1) return;
    const DoodlePoint a = path[first], b = path[last];
    const double length = Distance(a, b);
    double worst = -1;
    std::size_t worstAt = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        // In a closed stroke both ends coincide and span no line to measure from, so the distance
        // to that point is used instead.
        const double d = length < 1e-9 ? Distance(path[i], a)
                                        : std::abs((b.x - a.x) * (a.y - path[i].y) - (a.x - path[i].x) * (b.y - a.y)) / length;
        if (d > worst) {
            worst = d;
            worstAt = i;
        }
    }
    if (worst <= tolerance) return;
    keep[worstAt] = true;
    Simplify(path, first, worstAt, tolerance, keep);
    Simplify(path, worstAt, last, tolerance, keep);
}

// Fits the drawing into 0..255 (its longer side filling the card, the shorter one centred),
// keeps the shape's points and times each point at this person's pace.
StoredDrawing Store(const std::string& word, const std::vector<DoodlePath>& strokes, double tolerance,
                    double unitsPerMs, SeededRandom* random) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const DoodlePath& path : strokes) {
        for (const DoodlePoint& p : path) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    // One scale for both axes keeps the proportions. A drawing of 100 by 50 gets scale 2.55, fills
    // the width and starts 63.75 down. The tiny floor guards a drawing whose points all coincide.
    const double scale = 255.0 / std::max({maxX - minX, maxY - minY, 1e-6});
    const double offsetX = (255.0 - (maxX - minX) * scale) / 2, offsetY = (255.0 - (maxY - minY) * scale) / 2;
    StoredDrawing drawing{word, {}};
    double clock = 0;
    for (const DoodlePath& base : strokes) {
        DoodlePath path;
        for (const DoodlePoint& p : base) path.push_back({(p.x - minX) * scale + offsetX, (p.y - minY) * scale + offsetY});
        std::vector<bool> keep(path.size(), false);
        keep.front() = keep.back() = true;
        Simplify(path, 0, path.size() - 1, tolerance, keep);
        StoredStroke stroke;
        for (std::size_t i = 0; i < path.size(); ++i) {
            // The clock also advances over points that are dropped below, so the kept ones have
            // the times of the full trace. At 0.5 units per ms, 10 units take 20 ms, while 4 units
            // would take 8 and are raised to 16.
            if (i > 0) clock += std::max(16.0, Distance(path[i - 1], path[i]) / unitsPerMs);
            if (!keep[i]) continue;
            stroke.x.push_back(std::clamp<std::int32_t>(std::int32_t(std::lround(path[i].x)), 0, 255));
            stroke.y.push_back(std::clamp<std::int32_t>(std::int32_t(std::lround(path[i].y)), 0, 255));
            stroke.t.push_back(std::int32_t(std::lround(clock)));
        }
        drawing.strokes.push_back(std::move(stroke));
        // The pause before the next stroke; without a generator it is a fixed 250 ms, so the
        // result is repeatable.
        clock += random ? random->Uniform(120, 420) : 250;
    }
    return drawing;
}

}  // namespace

StoredDrawing DoodleVariator::Vary(const std::vector<BaseDoodle>& ways, SeededRandom& random) {
    // Needs at least one way, as an empty list would give Int an empty range.
    const BaseDoodle& base = ways[std::size_t(random.Int(0, int(ways.size()) - 1))];
    const bool hasRequired = std::any_of(base.strokes.begin(), base.strokes.end(), [](const BaseStroke& s) { return !s.optional; });
    std::vector<DoodlePath> strokes;
    for (const BaseStroke& stroke : base.strokes) {
        // Optional strokes are dropped only if a required one exists, so a way made of optional
        // strokes alone is never left empty.
        if (stroke.optional && hasRequired && random.Chance(0.2)) continue;
        strokes.push_back(VaryStroke(stroke.points, random));
    }
    ShuffleOrder(strokes, random);
    if (random.Chance(0.08)) AddTouchUp(strokes, random);
    Reshape(strokes, random);
    return Store(base.word, strokes, random.Uniform(1.5, 3.0), random.Uniform(0.35, 0.8), &random);
}

StoredDrawing DoodleVariator::Clean(const std::vector<BaseDoodle>& ways) {
    std::vector<DoodlePath> strokes;
    for (const BaseStroke& stroke : ways.front().strokes) strokes.push_back(Resample(stroke.points, kTraceSpacing));
    return Store(ways.front().word, strokes, 1.5, 0.5, nullptr);
}
