#include "server/RecognitionService.h"

#include <nlohmann/json.hpp>

#include "recognizer/InkVector.h"
#include "server/BoardInk.h"

namespace server {

RecognitionService::RecognitionService(std::shared_ptr<const recognizer::DoodleClassifier> classifier,
                                       int guessCount)
    : classifier_(std::move(classifier)), guessCount_(guessCount) {}

std::vector<std::string> RecognitionService::Recognize(const InkRequest& request) const {
    const recognizer::InkStrokes world = BoardInk::ToWorld(request);
    if (world.empty()) return {};
    return classifier_->Classify(recognizer::InkVector::FromStrokes(world), guessCount_);
}

std::string RecognitionService::AnswerBody(const std::string& answerId, const std::vector<std::string>& guesses) {
    using nlohmann::json;
    // Built with explicit arrays: a two-element list starting with a string
    // would otherwise be read as an object.
    const json entry = json::array({answerId, guesses, json::array(), json::object()});
    return json::array({"SUCCESS", json::array({entry})}).dump();
}

}  // namespace server
