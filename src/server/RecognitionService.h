#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recognizer/DoodleClassifier.h"
#include "server/ClassifierBatches.h"
#include "server/ScreenInk.h"

namespace server {

// The recognition web service's work: the posted ink, seen as the board sees
// it, through the same classifier the game runs on the device, with the same answers.
// Safe to call from many worker threads at once: at most `running` classifications run at
// once, and drawings that come while all of them are busy are classified together.
class RecognitionService {
public:
    RecognitionService(std::shared_ptr<const recognizer::DoodleClassifier> classifier, int guessCount,
                       size_t running);

    // Drawings classified together at most: the dense layers read their weights once for two,
    // and a larger batch would only keep its first drawing waiting for the others.
    static constexpr size_t kBatchSize = 2;

    // Ranked class names for the drawing, best first; none for an empty ink. A drawing
    // `alone` skips the batches (a costly one would keep its companions waiting).
    std::vector<std::string> Recognize(const InkRequest& request, bool alone);

    // The drawings classified so far, and how many of them with others.
    ClassifierBatches::Tally Classified() const { return batches_.Done(); }

    // The answer the board reads: ["SUCCESS",[[id,[guesses...],[],{}]]],
    // the guesses at [1][0][1].
    static std::string AnswerBody(const std::string& answerId, const std::vector<std::string>& guesses);

private:
    std::shared_ptr<const recognizer::DoodleClassifier> classifier_;
    int guessCount_;
    ClassifierBatches batches_;
};

}  // namespace server
