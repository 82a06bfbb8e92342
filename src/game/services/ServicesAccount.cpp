/*
 * Turns the backend's sign-in answer or a stored file into an install id and token, and writes or
 * removes that file. Load hands the text it reads to Parse, so a stored account passes the same
 * checks as a fresh one.
 */
#include "game/services/ServicesAccount.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"

namespace {

constexpr std::size_t kInstallIdDigits = 32;
constexpr std::size_t kTokenDigits = 64;
constexpr std::size_t kFileLimit = 4096;

bool IsHex(const std::string& text, std::size_t digits) {
    // The length is compared first, then each character; upper and lower case digits both pass.
    return text.size() == digits &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// A missing key or a value that isn't text gives an empty string, which fails the length test in
// IsHex, so Parse needs no separate check for absent fields.
std::string Field(const nlohmann::json& root, const char* key) {
    const auto it = root.find(key);
    return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<ServicesAccount> ServicesAccount::Parse(std::string_view text) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    ServicesAccount account{Field(root, "installId"), Field(root, "token")};
    if (!IsHex(account.installId, kInstallIdDigits) || !IsHex(account.token, kTokenDigits)) return std::nullopt;
    return account;
}

std::optional<ServicesAccount> ServicesAccount::Load(const std::filesystem::path& file) {
    const auto text = engine::AtomicFile::Read(file, kFileLimit);
    // Without any text there is no account and no warning; the warning below is for text that
    // Parse rejects.
    if (!text) return std::nullopt;
    auto account = Parse(*text);
    if (!account) engine::Log::Warning("Services account in {} is not readable; signing in anew", file.string());
    return account;
}

bool ServicesAccount::Save(const std::filesystem::path& file) const {
    const nlohmann::json root = {{"installId", installId}, {"token", token}};
    const std::string error = engine::AtomicFile::Write(file, root.dump(), 0600);
    if (error.empty()) return true;
    engine::Log::Warning("Services account not stored: {}", error);
    return false;
}

void ServicesAccount::Forget(const std::filesystem::path& file) {
    // The error code overload keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}
