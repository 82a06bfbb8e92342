#pragma once
#include <optional>
#include <string>
#include <vector>

// Reading the online recognizer's answer: a JSON array whose guesses, best first, are the
// strings at [1][0][1]. Nothing else of the answer is read.
class RecognizerAnswer {
public:
    // The guesses; none for a body that is not JSON or lacks that path. Entries that are not
    // strings are skipped.
    static std::vector<std::string> Guesses(const std::string& body);
    // The guesses, or nothing when the body is not a recognizer's answer at all (not JSON, or
    // no list at [1][0][1]): such a body is a failed request, not an empty answer.
    static std::optional<std::vector<std::string>> Read(const std::string& body);
};
