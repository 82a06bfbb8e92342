// Feeds arbitrary bytes to the game backend's readers of requests. The first byte chooses the
// reader (the digits 0 to 6 name them in the seeds), the rest is its input (for the feed's query: topic, after and wait on lines of their
// own, "-" for a value the query leaves out). Whatever comes back must be a value within the
// reader's bounds or a 400/413 refusal with a reason.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "server/AnalyticsBatch.h"
#include "server/LeaderboardQuery.h"
#include "server/MessagePost.h"
#include "server/MessageQuery.h"
#include "server/ScoreSubmission.h"
#include "server/ServiceId.h"
#include "server/SignInRequest.h"

namespace {

using namespace server;

// Traps instead of using assert, so the check also holds in builds with NDEBUG; the trap ends the
// process, which libFuzzer records as a crash together with the input.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Checks the status that goes with either outcome, so a caller may simply return on false: the
// refusal has been checked by then. Only after true are the bounds of the value worth testing.
template <class T>
bool Accepted(const Parsed<T>& parsed) {
    if (parsed) {
        Require(parsed.status == 200);
        return true;
    }
    Require((parsed.status == 400 || parsed.status == 413) && !parsed.error.empty());
    return false;
}

// Scans UTF-8 bytes, not code points. The cast matters where char is signed: the lead byte of an
// accented letter would be negative there and pass for a control below 0x20.
bool HasControlCharacter(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) return true;
        // U+0080 to U+009F are control characters too, encoded as C2 80 to C2 9F: C2 85 counts, C2
        // A0 (a no-break space) does not.
        if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) return true;
    }
    return false;
}

void SignIn(std::string_view input) {
    const Parsed<SignInRequest> parsed = SignInRequest::Parse(input);
    if (!Accepted(parsed)) return;
    // A new install has no token to show yet; any other accepted request must carry both the ID
    // and the token as hex.
    if (parsed.value.IsNewInstall()) {
        Require(parsed.value.token.empty());
        return;
    }
    Require(SignInRequest::IsHex(parsed.value.installId, SignInRequest::kInstallIdDigits));
    Require(SignInRequest::IsHex(parsed.value.token, SignInRequest::kTokenDigits));
}

void Score(std::string_view input) {
    const Parsed<ScoreSubmission> parsed = ScoreSubmission::Parse(input);
    if (!Accepted(parsed)) return;
    const ScoreSubmission& score = parsed.value;
    Require(score.score >= 0 && score.score < ScoreSubmission::kScoreLimit);
    Require(JsonRequest::Characters(score.name) <= ScoreSubmission::kNameCharacters);
    Require(!HasControlCharacter(score.name));
    Require(score.country.empty() || (score.country.size() == 2 && std::isupper(score.country[0]) &&
                                      std::isupper(score.country[1])));
}

void Top(std::string_view input) {
    const std::string text(input);
    // A null pointer stands for a query without the parameter, while empty input is passed on as a
    // present but empty value.
    const Parsed<LeaderboardQuery> parsed = LeaderboardQuery::Parse(text == "-" ? nullptr : &text);
    if (Accepted(parsed)) Require(parsed.value.top >= 1 && parsed.value.top <= LeaderboardQuery::kMaxTop);
}

void Analytics(std::string_view input) {
    const Parsed<AnalyticsBatch> parsed = AnalyticsBatch::Parse(input);
    if (!Accepted(parsed)) return;
    const AnalyticsBatch& batch = parsed.value;
    Require(!batch.events.empty() && batch.events.size() <= AnalyticsBatch::kMaxEvents);
    // Starts below the lowest permitted seq of 1. The events may come in any order: 3, 7, 5 must
    // give an upTo of 7.
    int64_t highest = 0;
    for (const AnalyticsEvent& event : batch.events) {
        Require(event.seq >= 1 && event.seq <= AnalyticsBatch::kMaxSeq);
        Require(event.line.size() <= AnalyticsBatch::kMaxLineBytes);
        // This parse throws on malformed text, and nothing catches it, so a broken line ends the
        // run just as a failed check does.
        Require(nlohmann::json::parse(event.line).is_object());
        highest = std::max(highest, event.seq);
    }
    Require(batch.upTo == highest);
}

void Publish(std::string_view input) {
    const Parsed<MessagePost> parsed = MessagePost::Parse(input);
    if (!Accepted(parsed)) return;
    const FeedMessage& message = parsed.value.message;
    Require(ServiceId::Valid(parsed.value.topic));
    Require(!message.title.empty() || !message.body.empty());
    Require(JsonRequest::Characters(message.title) <= MessagePost::kTitleCharacters);
    Require(JsonRequest::Characters(message.body) <= MessagePost::kBodyCharacters);
    Require(JsonRequest::Characters(message.link) <= MessagePost::kLinkCharacters);
    Require(message.data.size() <= MessagePost::kDataEntries);
}

void Feed(std::string_view input) {
    std::vector<std::string> parts(3, "-");
    for (size_t i = 0; i < 3; ++i) {
        const size_t end = std::min(input.find('\n'), input.size());
        parts[i] = std::string(input.substr(0, end));
        // Skips the newline as well, clamped because removing more than is left is undefined. Once
        // the input runs out, the remaining parts become empty strings, not "-": "news" alone
        // gives "news", "" and "".
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    // Takes the part by reference since the returned pointer must point into parts, which outlives
    // the Parse call.
    const auto value = [](const std::string& part) { return part == "-" ? nullptr : &part; };
    const Parsed<MessageQuery> parsed = MessageQuery::Parse(value(parts[0]), value(parts[1]), value(parts[2]));
    if (!Accepted(parsed)) return;
    Require(ServiceId::Valid(parsed.value.topic) && parsed.value.topic == parts[0]);
    Require(parsed.value.after >= 0 && parsed.value.after <= MessageQuery::kMaxSeq);
    Require(parsed.value.waitSeconds >= 0 && parsed.value.waitSeconds <= MessageQuery::kMaxWaitSeconds);
}

void Id(std::string_view input) {
    if (!ServiceId::Valid(input)) return;
    Require(!input.empty() && input.size() <= ServiceId::kMaxLength);
    for (char c : input) Require(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no reader to choose, and size - 1 would wrap around.
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    // The cast keeps the remainder from going negative for bytes below '0': byte 0 gives 208, and
    // 208 % 7 = 5 picks Feed. '7' wraps round to SignIn.
    switch (static_cast<uint8_t>(data[0] - '0') % 7) {
        case 0: SignIn(input); break;
        case 1: Score(input); break;
        case 2: Top(input); break;
        case 3: Analytics(input); break;
        case 4: Publish(input); break;
        case 5: Feed(input); break;
        default: Id(input); break;
    }
    return 0;
}
