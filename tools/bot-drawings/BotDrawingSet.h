#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "BaseDoodleBook.h"
#include "StoredDrawing.h"

// The stored drawings of the game: for every word of the Online level list its bots'
// drawings, and one clean drawing per word for the demonstration drawer.
class BotDrawingSet {
public:
    // The words of the Online list, without repeats, in list order.
    static std::vector<std::string> OnlineWords(const std::string& levelListPath);
    // The bots' drawings of a word; the same seed and word always give the same drawings.
    static std::vector<StoredDrawing> MakeWordDrawings(const BaseDoodleBook& book, const std::string& word,
                                                       std::uint64_t seed, int count);
    // The file name of a word's record: "hot air balloon" -> "hot_air_balloon".
    static std::string FileStem(const std::string& word);
    // {"drawings": [...]}, one drawing a line.
    static std::string RecordText(const std::vector<StoredDrawing>& drawings);
};
