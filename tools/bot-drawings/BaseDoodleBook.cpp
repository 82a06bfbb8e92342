/*
 * Turns a text of hand-made doodles into point paths that can be looked up by word. Parse goes
 * line by line: a "=" line opens a new way of drawing a word, and each stroke line after it is
 * converted to points and added to the way opened last. The shape helpers check their own number
 * counts, and faults are thrown as runtime errors that name the line. Load adds the file's path to
 * them.
 */
#include "BaseDoodleBook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Consumes the rest of the line. A line without numbers gives an empty list, which the shape
// helpers reject by count. Values out of range for a double end in the same error as text.
std::vector<double> Numbers(std::istringstream& line, int lineNumber) {
    std::vector<double> numbers;
    std::string token;
    while (line >> token) {
        try {
            numbers.push_back(std::stod(token));
        } catch (const std::exception&) {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": \"" + token + "\" is no number");
        }
    }
    return numbers;
}

DoodlePath PointPairs(const std::vector<double>& n, int lineNumber) {
    if (n.size() < 2 || n.size() % 2 != 0)
        throw std::runtime_error("line " + std::to_string(lineNumber) + ": needs x y pairs");
    DoodlePath path;
    for (std::size_t i = 0; i + 1 < n.size(); i += 2) path.push_back({n[i], n[i + 1]});
    return path;
}

// A curve through the given points (Catmull-Rom), the way a hand rounds a path off.
DoodlePath SmoothThrough(const DoodlePath& knots) {
    if (knots.size() < 3) return knots;
    DoodlePath path;
    // Clamping repeats the end knots, so the first and last segments have the four points the
    // formula needs. For x knots 0, 10, 20, the first segment blends 0, 0, 10, 20 and is at 4.375
    // halfway.
    const auto at = [&](long i) { return knots[static_cast<std::size_t>(std::clamp<long>(i, 0, long(knots.size()) - 1))]; };
    constexpr int kSteps = 10;
    for (long i = 0; i + 1 < long(knots.size()); ++i) {
        const DoodlePoint p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Stops short of t = 1, which would repeat the next segment's first point. Only the final
        // knot is left out, so it is added after the loops: three knots give 21 points.
        for (int s = 0; s < kSteps; ++s) {
            const double t = double(s) / kSteps, t2 = t * t, t3 = t2 * t;
            const auto blend = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            path.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    path.push_back(knots.back());
    return path;
}

// An ellipse or part of one: centre, radii, start angle and sweep in degrees (0 = right,
// 90 = down, positive sweeps turn clockwise on screen).
DoodlePath Ellipse(const std::vector<double>& n, int lineNumber) {
    if (n.size() != 4 && n.size() != 6)
        throw std::runtime_error("line " + std::to_string(lineNumber) + ": O needs cx cy rx ry [start sweep]");
    const double start = n.size() == 6 ? n[4] : -90.0;
    const double sweep = n.size() == 6 ? n[5] : 360.0;
    // About one step per 8 degrees, with at least 6 for short arcs: 360 gives 45 steps, while 30
    // would give 3 and is raised to 6. The absolute value allows negative sweeps.
    const int steps = std::max(6, int(std::abs(sweep) / 8.0));
    DoodlePath path;
    for (int i = 0; i <= steps; ++i) {
        const double a = (start + sweep * i / steps) * kPi / 180.0;
        path.push_back({n[0] + n[2] * std::cos(a), n[1] + n[3] * std::sin(a)});
    }
    return path;
}

DoodlePath Rectangle(const std::vector<double>& n, int lineNumber) {
    if (n.size() != 4) throw std::runtime_error("line " + std::to_string(lineNumber) + ": R needs x0 y0 x1 y1");
    // The first corner is repeated to close the outline.
    return {{n[0], n[1]}, {n[2], n[1]}, {n[2], n[3]}, {n[0], n[3]}, {n[0], n[1]}};
}

}  // namespace

BaseDoodleBook BaseDoodleBook::Parse(const std::string& text) {
    BaseDoodleBook book;
    std::istringstream lines(text);
    std::string raw;
    BaseDoodle* current = nullptr;
    for (int lineNumber = 1; std::getline(lines, raw); ++lineNumber) {
        // Drops everything from "#" on. Without one, find returns npos and substr keeps the whole
        // line.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind)) continue;
        if (kind == "=") {
            std::string word;
            // Takes the rest of the line, so a word may contain spaces.
            std::getline(in >> std::ws, word);
            while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.pop_back();
            if (word.empty()) throw std::runtime_error("line " + std::to_string(lineNumber) + ": a word is missing");
            // Must be tested before ways_[word] creates the entry. A repeated word is listed once
            // but gains another way.
            if (!book.ways_.count(word)) book.words_.push_back(word);
            book.ways_[word].push_back({word, {}});
            // Adding another way to this word may move its elements, so the pointer is taken
            // afresh after each push_back.
            current = &book.ways_[word].back();
            continue;
        }
        if (!current) throw std::runtime_error("line " + std::to_string(lineNumber) + ": a stroke before any word");
        BaseStroke stroke;
        // The mark is joined to the kind, as in "?L". A lone "?" leaves an empty kind and ends as
        // unknown.
        if (kind.front() == '?') {
            stroke.optional = true;
            kind.erase(0, 1);
        }
        const std::vector<double> n = Numbers(in, lineNumber);
        if (kind == "L") stroke.points = PointPairs(n, lineNumber);
        else if (kind == "S") stroke.points = SmoothThrough(PointPairs(n, lineNumber));
        else if (kind == "O") stroke.points = Ellipse(n, lineNumber);
        else if (kind == "R") stroke.points = Rectangle(n, lineNumber);
        else if (kind == "D") {
            const DoodlePath at = PointPairs(n, lineNumber);
            // A dot becomes a tiny line to satisfy the two-point rule below: "D 100 50" gives
            // (100, 50) and (102, 51). Further pairs are ignored.
            stroke.points = {at[0], {at[0].x + 2, at[0].y + 1}};
        } else {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": unknown stroke kind \"" + kind + "\"");
        }
        // Catches L and S lines with a single pair, which PointPairs accepts.
        if (stroke.points.size() < 2)
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": a stroke needs two points");
        current->strokes.push_back(std::move(stroke));
    }
    // Can only be checked once the whole text is read, since strokes follow their word's line.
    for (const auto& [word, ways] : book.ways_) {
        for (const BaseDoodle& way : ways) {
            if (way.strokes.empty()) throw std::runtime_error("\"" + word + "\" has a way without strokes");
        }
    }
    return book;
}

BaseDoodleBook BaseDoodleBook::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Parse(text.str());
    } catch (const std::runtime_error& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
}

// An unknown word throws instead of giving an empty list. The reference points into the book, so
// it must not outlive it.
const std::vector<BaseDoodle>& BaseDoodleBook::Ways(const std::string& word) const {
    const auto found = ways_.find(word);
    if (found == ways_.end()) throw std::runtime_error("no base doodle for \"" + word + "\"");
    return found->second;
}
