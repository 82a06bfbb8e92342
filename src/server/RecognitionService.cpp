/*
 * Turns posted ink into ranked class names and wraps them in the answer the board reads. Recognize
 * converts the strokes to world coordinates, then to one vector, and classifies that either
 * directly or through the shared batches. Both ways end with at most guessCount_ names asked of
 * the same classifier.
 */
#include "server/RecognitionService.h"

#include <nlohmann/json.hpp>

#include "recognizer/InkVector.h"
#include "server/BoardInk.h"

namespace server {

RecognitionService::RecognitionService(std::shared_ptr<const recognizer::DoodleClassifier> classifier,
                                       int guessCount, size_t running)
    : classifier_(std::move(classifier)),
      guessCount_(guessCount),
      batches_([this](const ClassifierBatches::Vectors& vectors) { return classifier_->ProbabilitiesOfBatch(vectors); },
               running, kBatchSize) {}

std::vector<std::string> RecognitionService::Recognize(const InkRequest& request, bool alone) {
    const recognizer::InkStrokes world = BoardInk::ToWorld(request);
    if (world.empty()) return {};
    const std::vector<double> vector = recognizer::InkVector::FromStrokes(world);
    // This way does not pass through batches_, so its tally does not count such drawings.
    if (alone) return classifier_->Classify(vector, guessCount_);
    return classifier_->TopNames(batches_.Classify(vector), guessCount_);
}

std::string RecognitionService::AnswerBody(const std::string& answerId, const std::vector<std::string>& guesses) {
    using nlohmann::json;
    // Built with explicit arrays: a two-element list starting with a string
    // would otherwise be read as an object.
    const json entry = json::array({answerId, guesses, json::array(), json::object()});
    return json::array({"SUCCESS", json::array({entry})}).dump();
}

}  // namespace server
