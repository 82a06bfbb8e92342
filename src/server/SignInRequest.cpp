/*
 * Turns a sign-in body into either an empty request, which stands for a new install, or an id and
 * token whose length and alphabet have been checked.
 */
#include "server/SignInRequest.h"

namespace server {

bool SignInRequest::IsHex(std::string_view text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

Parsed<SignInRequest> SignInRequest::Parse(std::string_view body) {
    return JsonRequest::Catching<SignInRequest>([&] {
        const nlohmann::json root = JsonRequest::Object(body, kMaxBodyBytes, 4);
        SignInRequest request;
        // Both keys must be absent for a new install. With only one present the checks below still
        // run, and an empty text fails them because 0 is not 32 or 64.
        if (!root.contains("installId") && !root.contains("token")) return request;
        request.installId = JsonRequest::Text(root, "installId", kInstallIdDigits, true);
        request.token = JsonRequest::Text(root, "token", kTokenDigits, true);
        if (!IsHex(request.installId, kInstallIdDigits))
            JsonRequest::Refuse("\"installId\" must be 32 lower-case hexadecimal digits");
        if (!IsHex(request.token, kTokenDigits))
            JsonRequest::Refuse("\"token\" must be 64 lower-case hexadecimal digits");
        return request;
    });
}

}  // namespace server
