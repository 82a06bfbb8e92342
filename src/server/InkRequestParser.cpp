/*
 * Turns a recognition body into an InkRequest by walking down it: ReadBody checks the envelope,
 * ReadRequest the single request, ReadGuide and ReadStroke its parts. A helper that meets bad
 * input throws Refusal with its status, so none of them has to pass errors back. Parse catches
 * that, and the JSON library's own exceptions, and turns both into a status and a reason. The
 * strokes share one point budget, so the limit holds for the whole ink and not per stroke.
 */
#include "server/InkRequestParser.h"

#include "server/JsonRequest.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace server {
namespace {

using nlohmann::json;

constexpr int kStatusMalformed = 400;
constexpr int kStatusTooLarge = 413;

// A refusal on the way through the body; caught once at the top.
struct Refusal : std::runtime_error {
    Refusal(int status, const std::string& reason) : std::runtime_error(reason), status(status) {}
    int status;
};

[[noreturn]] void Malformed(const std::string& reason) { throw Refusal(kStatusMalformed, reason); }

// Returns a reference into `object`, so the parsed document must outlive its use; ReadBody keeps
// the root until the request has been copied out.
const json& Member(const json& object, const char* name, const char* where) {
    auto it = object.find(name);
    if (it == object.end()) Malformed(std::string(where) + " has no \"" + name + "\"");
    return *it;
}

// Unsigned values are tested first because the library's is_number_integer is true for them too,
// and a huge one would wrap when read as int64_t. 2147483647 passes, while 2147483648 falls out of
// its branch to the refusal below, as do 1.0 and "1".
int32_t ToInt32(const json& value, const std::string& where) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return static_cast<int32_t>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(v);
    }
    Malformed(where + " must hold 32-bit integers");
}

WritingGuide ReadGuide(const json& guide) {
    if (!guide.is_object()) Malformed("\"writing_guide\" must be an object");
    WritingGuide out;
    out.width = ToInt32(Member(guide, "width", "\"writing_guide\""), "\"writing_guide\"");
    out.height = ToInt32(Member(guide, "height", "\"writing_guide\""), "\"writing_guide\"");
    if (out.width <= 0 || out.height <= 0) Malformed("\"writing_guide\" must have a positive width and height");
    return out;
}

// Takes its points out of the caller's budget. With 100 points allowed, a first stroke of 60
// leaves 40, so a second of 50 is refused with 413. A stroke of three empty lists is accepted and
// costs nothing.
ScreenStroke ReadStroke(const json& stroke, size_t index, size_t& pointBudget) {
    const std::string where = "stroke " + std::to_string(index);
    if (!stroke.is_array() || stroke.size() != 3)
        Malformed(where + " must be three lists: x, y and time");
    for (const json& list : stroke)
        if (!list.is_array()) Malformed(where + " must be three lists: x, y and time");
    const json& xs = stroke[0];
    const json& ys = stroke[1];
    const json& ts = stroke[2];
    // The loop below indexes all three lists by the length of x, so they must match before it
    // runs.
    if (xs.size() != ys.size() || xs.size() != ts.size())
        Malformed(where + ": x, y and time lists differ in length");
    // Checked before the subtraction, which would wrap below zero, and before memory is reserved
    // for the samples.
    if (xs.size() > pointBudget) throw Refusal(kStatusTooLarge, "too many points in the ink");
    pointBudget -= xs.size();
    ScreenStroke samples;
    samples.reserve(xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        samples.push_back({ToInt32(xs[i], where), ToInt32(ys[i], where), ToInt32(ts[i], where)});
    return samples;
}

InkRequest ReadRequest(const json& request, const RequestLimits& limits) {
    if (!request.is_object()) Malformed("each request must be an object");
    InkRequest out;
    // Language and guide may be absent and then keep InkRequest's defaults; when present they must
    // be well formed, so a null is refused.
    if (auto language = request.find("language"); language != request.end()) {
        if (!language->is_string()) Malformed("\"language\" must be a string");
        out.language = language->get<std::string>();
    }
    if (auto guide = request.find("writing_guide"); guide != request.end()) out.writingGuide = ReadGuide(*guide);
    const json& ink = Member(request, "ink", "the request");
    if (!ink.is_array()) Malformed("\"ink\" must be a list of strokes");
    if (ink.size() > limits.maxStrokes) throw Refusal(kStatusTooLarge, "too many strokes in the ink");
    size_t pointBudget = limits.maxPoints;
    out.ink.reserve(ink.size());
    for (size_t i = 0; i < ink.size(); ++i) out.ink.push_back(ReadStroke(ink[i], i, pointBudget));
    return out;
}

InkRequest ReadBody(std::string_view body, const RequestLimits& limits) {
    // Size and nesting are judged on the raw text, so an oversized or deeply nested body is turned
    // away before a document is built from it.
    if (body.size() > limits.maxBodyBytes) throw Refusal(kStatusTooLarge, "request body is too large");
    if (JsonRequest::NestsDeeperThan(body, limits.maxDepth)) Malformed("request nests too deeply");
    const json root = json::parse(body.begin(), body.end());
    if (!root.is_object()) Malformed("request body must be a JSON object");
    if (auto type = root.find("input_type"); type != root.end() && !type->is_number())
        Malformed("\"input_type\" must be a number");
    const json& requests = Member(root, "requests", "the body");
    if (!requests.is_array() || requests.size() != 1) Malformed("\"requests\" must be a list of one request");
    return ReadRequest(requests[0], limits);
}

}  // namespace

// When ReadBody throws, the assignment never happens and `request` stays default. The error text
// is what makes the result test false, so each failure path must set a non-empty one.
ParsedInkRequest InkRequestParser::Parse(std::string_view body) const {
    ParsedInkRequest parsed;
    try {
        parsed.request = ReadBody(body, limits_);
    } catch (const Refusal& refusal) {
        parsed.status = refusal.status;
        parsed.error = refusal.what();
    } catch (const nlohmann::json::exception&) {
        parsed.status = kStatusMalformed;
        parsed.error = "request body is not valid JSON";
    }
    return parsed;
}

}  // namespace server
