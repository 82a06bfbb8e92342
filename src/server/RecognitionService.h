#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recognizer/DoodleClassifier.h"
#include "server/ScreenInk.h"

namespace server {

// The recognition web service's work: the posted ink, seen as the board sees
// it, through the same classifier the game runs on the device.
// Safe to call from many worker threads at once.
class RecognitionService {
public:
    RecognitionService(std::shared_ptr<const recognizer::DoodleClassifier> classifier, int guessCount);

    // Ranked class names for the drawing, best first; none for an empty ink.
    std::vector<std::string> Recognize(const InkRequest& request) const;

    // The answer the board reads: ["SUCCESS",[[id,[guesses...],[],{}]]],
    // the guesses at [1][0][1].
    static std::string AnswerBody(const std::string& answerId, const std::vector<std::string>& guesses);

private:
    std::shared_ptr<const recognizer::DoodleClassifier> classifier_;
    int guessCount_;
};

}  // namespace server
