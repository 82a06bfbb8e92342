/*
 * Collects a request body piece by piece under a size limit. A refusal writes the error answer and
 * ends the connection, and the caller gets nothing.
 */
#include "server/RequestBody.h"

#include "server/GuardedHttpServer.h"
#include "server/JsonAnswer.h"

namespace server {

std::optional<std::string> RequestBody::Read(const httplib::Request& request, const httplib::ContentReader& read,
                                             size_t limit, httplib::Response& response) {
    if (request.is_multipart_form_data()) {
        GuardedHttpServer::EndConnectionAfterAnswer();
        JsonAnswer::Error(response, 415, "the body is JSON, not a form");
        return std::nullopt;
    }
    std::string body;
    bool tooLarge = false;
    const bool complete = read([&](const char* data, size_t size) {
        // The body never exceeds the limit, so the subtraction cannot wrap: with limit 10 and 8
        // bytes held, a piece of 3 is refused and one of 2 fits.
        tooLarge = size > limit - body.size();
        if (!tooLarge) body.append(data, size);
        return !tooLarge;
    });
    if (complete) return body;
    GuardedHttpServer::EndConnectionAfterAnswer();
    // The status may already be 413 when the reading failed without this limit being passed.
    if (tooLarge || response.status == 413) JsonAnswer::Error(response, 413, "request body is too large");
    else JsonAnswer::Error(response, 400, "bad request");
    return std::nullopt;
}

}  // namespace server
