#pragma once
#include <map>
#include <string>
#include <vector>

struct DoodlePoint {
    double x = 0;
    double y = 0;
};

using DoodlePath = std::vector<DoodlePoint>;

// One stroke of a base doodle as its author drew it, already traced into points.
struct BaseStroke {
    DoodlePath points;
    bool optional = false;  // a small detail that some players leave out
};

// A word's hand-made doodle on a 256 x 256 card, y growing downwards.
struct BaseDoodle {
    std::string word;
    std::vector<BaseStroke> strokes;
};

// The book of base doodles: every word with one or more ways of drawing it, in the order
// the file gives them.
class BaseDoodleBook {
public:
    // Reads the book's text; throws std::runtime_error naming the line of a fault.
    static BaseDoodleBook Parse(const std::string& text);
    static BaseDoodleBook Load(const std::string& path);

    const std::vector<BaseDoodle>& Ways(const std::string& word) const;
    bool Has(const std::string& word) const { return ways_.count(word) > 0; }
    const std::vector<std::string>& Words() const { return words_; }

private:
    std::map<std::string, std::vector<BaseDoodle>> ways_;
    std::vector<std::string> words_;
};
