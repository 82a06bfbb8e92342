/*
 * Reads a posted score into a checked ScoreSubmission. Parse refuses a bad score or country, while
 * a name within its field limit is cleaned and cut by DisplayName instead of refused.
 */
#include "server/ScoreSubmission.h"

namespace server {
namespace {

// A name field may be longer than it is shown (it is cut), but not without end.
constexpr size_t kNameFieldCharacters = 256;

// Tests the form only: "ZZ" passes though no list of countries is consulted.
bool IsCountryCode(const std::string& code) {
    return code.empty() || (code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z');
}

}  // namespace

std::string ScoreSubmission::DisplayName(std::string_view name) {
    std::string shown;
    size_t characters = 0;
    for (size_t i = 0; i < name.size() && characters < kNameCharacters;) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The first byte of a UTF-8 character tells its length, so the cut counts characters, not
        // bytes, and never splits one: 0xE2 starts three bytes.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        const std::string_view character = name.substr(i, length);
        i += length;
        const bool c0 = lead < 0x20 || lead == 0x7f;
        // C1 controls are encoded as C2 80 to C2 9F; C2 A0, the no-break space, is kept.
        const bool c1 = lead == 0xc2 && character.size() == 2 && static_cast<unsigned char>(character[1]) < 0xa0;
        // Removed characters do not count towards the limit.
        if (c0 || c1) continue;
        shown += character;
        ++characters;
    }
    return shown;
}

Parsed<ScoreSubmission> ScoreSubmission::Parse(std::string_view body) {
    return JsonRequest::Catching<ScoreSubmission>([&] {
        const nlohmann::json root = JsonRequest::Object(body, kMaxBodyBytes, 4);
        ScoreSubmission submission;
        // The limit itself is excluded, so 999999999 is the highest score taken.
        submission.score = JsonRequest::Integer(root, "score", 0, kScoreLimit - 1);
        submission.name = DisplayName(JsonRequest::Text(root, "name", kNameFieldCharacters, false));
        submission.country = JsonRequest::Text(root, "country", 2, false);
        if (!IsCountryCode(submission.country))
            JsonRequest::Refuse("\"country\" must be two capital letters or empty");
        return submission;
    });
}

}  // namespace server
