#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The install's identity at the backend: its id and its token, kept in services-account.json in
// the data directory, readable by the player alone. The token is a secret: it is only ever sent
// to the backend, never logged, shown or put into analytics.
class ServicesAccount {
public:
    static constexpr const char* kFileName = "services-account.json";

    std::string installId;  // 32 hex digits
    std::string token;      // 64 hex digits

    // An answer of the sign-in, or the stored file's text; none unless both parts are well formed.
    static std::optional<ServicesAccount> Parse(std::string_view text);
    static std::optional<ServicesAccount> Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
    static void Forget(const std::filesystem::path& file);
};
