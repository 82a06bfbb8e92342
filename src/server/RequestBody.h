#pragma once

#include <httplib.h>

#include <cstddef>
#include <optional>
#include <string>

namespace server {

// A posted JSON body, read while it comes and refused as soon as it passes the limit (after
// decompression, for a compressed body).
class RequestBody {
public:
    // The body; nothing when it was refused, with the refusal answered (415 for a form, 413,
    // 400) and the connection set to end after it, since what is left of the body cannot be
    // taken for a request.
    static std::optional<std::string> Read(const httplib::Request& request, const httplib::ContentReader& read,
                                           size_t limit, httplib::Response& response);
};

}  // namespace server
