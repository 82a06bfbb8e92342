// Feeds arbitrary bytes to the recognition service's request parser. Small
// limits let the fuzzer reach every refusal; whatever comes back must be a
// request within those limits or a 400/413 refusal with a reason. An accepted
// drawing then goes on to the board's world points and the classifier's input
// vector, which must hold only finite numbers whatever the coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recognizer/InkVector.h"
#include "server/BoardInk.h"
#include "server/InkRequestParser.h"

namespace {

server::RequestLimits FuzzLimits() {
    server::RequestLimits limits;
    limits.maxBodyBytes = 8192;
    limits.maxStrokes = 8;
    limits.maxPoints = 64;
    limits.maxDepth = 8;
    return limits;
}

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const server::InkRequestParser parser(FuzzLimits());
    const server::ParsedInkRequest parsed = parser.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        Require(parsed.status == 400 || parsed.status == 413);
        return 0;
    }
    Require(parsed.status == 200);
    Require(parsed.request.ink.size() <= parser.Limits().maxStrokes);
    size_t points = 0;
    for (const server::ScreenStroke& stroke : parsed.request.ink) points += stroke.size();
    Require(points <= parser.Limits().maxPoints);
    Require(parsed.request.writingGuide.width > 0 && parsed.request.writingGuide.height > 0);
    for (double value : recognizer::InkVector::FromStrokes(server::BoardInk::ToWorld(parsed.request)))
        Require(std::isfinite(value));
    return 0;
}
