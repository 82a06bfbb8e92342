/*
 * Collects the distinct words of a level list, makes each word's bot drawings from a random stream
 * of its own, and turns a batch into JSON text and a word into a file stem. The methods share no
 * state, so the caller carries words, seed and drawings from one to the next.
 */
#include "BotDrawingSet.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "DoodleVariator.h"
#include "SeededRandom.h"

namespace {

// FNV-1a: each word's drawings depend on the seed and the word only, so adding a word to the
// list leaves every other word's drawings as they were.
std::uint64_t WordHash(const std::string& word) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : word) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::vector<std::string> BotDrawingSet::OnlineWords(const std::string& levelListPath) {
    std::ifstream in(levelListPath);
    if (!in) throw std::runtime_error("cannot read " + levelListPath);
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<std::string> words;
    std::set<std::string> seen;
    for (const nlohmann::json& level : list.at("listLevel")) {
        const std::string word = level.at("keyword").get<std::string>();
        // The insert reports true only the first time a word is met; the vector then keeps the
        // list order, which the sorted set would lose.
        if (seen.insert(word).second) words.push_back(word);
    }
    return words;
}

std::vector<StoredDrawing> BotDrawingSet::MakeWordDrawings(const BaseDoodleBook& book, const std::string& word,
                                                           std::uint64_t seed, int count) {
    // One stream serves all the word's drawings in turn, so a larger count adds drawings after the
    // same earlier ones.
    SeededRandom random(seed ^ WordHash(word));
    std::vector<StoredDrawing> drawings;
    for (int i = 0; i < count; ++i) drawings.push_back(DoodleVariator::Vary(book.Ways(word), random));
    return drawings;
}

std::string BotDrawingSet::FileStem(const std::string& word) {
    std::string stem = word;
    for (char& c : stem) {
        if (c == ' ') c = '_';
    }
    return stem;
}

std::string BotDrawingSet::RecordText(const std::vector<StoredDrawing>& drawings) {
    std::string text = "{\"drawings\": [\n";
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        text += drawings[i].ToRecord().dump();
        // JSON allows no comma after the last entry; an empty batch still gives a valid empty
        // list.
        text += i + 1 < drawings.size() ? ",\n" : "\n";
    }
    return text + "]}\n";
}
