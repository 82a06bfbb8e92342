#pragma once

#include <string>
#include <string_view>

#include "server/RequestLimits.h"
#include "server/ScreenInk.h"

namespace server {

// The outcome of reading a request body: the request, or the HTTP status and
// a short reason to send back.
struct ParsedInkRequest {
    InkRequest request;
    int status = 200;
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

// Reads the body the board posts to the recognition service:
// {"input_type":0,"requests":[{"language":"quickdraw",
//   "writing_guide":{"width":W,"height":H},"ink":[[[x...],[y...],[t...]],...]}]}
// Nothing in the body is trusted: sizes, nesting, types and lengths are checked
// before anything is kept. Malformed bodies give 400, oversized ones 413.
class InkRequestParser {
public:
    explicit InkRequestParser(RequestLimits limits = {}) : limits_(limits) {}

    ParsedInkRequest Parse(std::string_view body) const;

    const RequestLimits& Limits() const { return limits_; }

private:
    RequestLimits limits_;
};

}  // namespace server
