#pragma once

#include <string>
#include <string_view>

#include "server/JsonRequest.h"

namespace server {

// The body of POST /signin: {} for a first start, {"installId": "<32 hex>", "token": "<64 hex>"}
// afterwards.
struct SignInRequest {
    static constexpr size_t kInstallIdDigits = 32;
    static constexpr size_t kTokenDigits = 64;
    static constexpr size_t kMaxBodyBytes = 4096;

    std::string installId;  // both empty: a new install
    std::string token;

    bool IsNewInstall() const { return installId.empty(); }

    static Parsed<SignInRequest> Parse(std::string_view body);
    // Lower-case hexadecimal digits, exactly `digits` of them.
    static bool IsHex(std::string_view text, size_t digits);
};

}  // namespace server
