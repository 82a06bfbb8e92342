#pragma once
#include <map>
#include <string>
#include <vector>

#include "BaseDoodle.h"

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
