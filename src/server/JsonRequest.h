#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

// A request refused while it was read: the HTTP status (400 or 413) and a short reason.
struct RequestRefusal : std::runtime_error {
    RequestRefusal(int status, const std::string& reason) : std::runtime_error(reason), status(status) {}
    int status;
};

// What reading a request gave: the value, or the status and reason to answer with.
template <class T>
struct Parsed {
    T value{};
    int status = 200;
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

// Reading of the small JSON bodies and query values clients send to the game's services:
// nothing is trusted, sizes and nesting are checked before the JSON parser sees the text.
class JsonRequest {
public:
    static constexpr int kMalformed = 400;
    static constexpr int kTooLarge = 413;

    [[noreturn]] static void Refuse(const std::string& reason, int status = kMalformed);

    // Deepest bracket nesting of the text, strings skipped, stopping early once past `limit`.
    static bool NestsDeeperThan(std::string_view text, int limit);

    // The body as a JSON object; refused when larger than `maxBytes`, nested deeper than
    // `maxDepth`, not JSON or not an object.
    static nlohmann::json Object(std::string_view body, size_t maxBytes, int maxDepth);

    // The member as text of at most `maxChars` characters; "" when absent and not required.
    // A text holding NUL is refused (no store keeps it).
    static std::string Text(const nlohmann::json& object, const char* name, size_t maxChars, bool required);
    static std::string CheckedText(const nlohmann::json& value, const std::string& what, size_t maxChars);

    // The member as an integer from low to high, refused otherwise (fractions, text, huge values).
    static int64_t Integer(const nlohmann::json& object, const char* name, int64_t low, int64_t high);

    // A query value of decimal digits only, from low to high.
    static int64_t QueryInteger(const std::string& text, const char* name, int64_t low, int64_t high);

    // Characters (UTF-8 code points) of a text.
    static size_t Characters(std::string_view text);

    // Runs `read`, turning a refusal or a JSON error into the status and reason.
    template <class T, class Read>
    static Parsed<T> Catching(Read&& read) {
        Parsed<T> parsed;
        try {
            parsed.value = read();
        } catch (const RequestRefusal& refusal) {
            parsed.status = refusal.status;
            parsed.error = refusal.what();
        } catch (const nlohmann::json::exception&) {
            parsed.status = kMalformed;
            parsed.error = "body is not valid JSON";
        }
        return parsed;
    }
};

}  // namespace server
