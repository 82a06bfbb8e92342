#pragma once
#include <string>
#include <vector>

class LineCreator;

// Compares the recognizer's guesses, best first, with the word the player has to draw, marks a
// match for the mode's play screen and produces the board's comment. The two recognizers differ
// only where noted.
class AnswerCheck {
public:
    enum class Path { Web, OnDevice };

    static void Run(LineCreator& board, const std::vector<std::string>& guesses, Path path);
};
