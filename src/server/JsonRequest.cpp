/*
 * Checks shared by the readers of small JSON bodies and query values. Each check either returns a
 * clean value or throws RequestRefusal through Refuse, so callers can read members in sequence
 * without testing results. Object does not catch the parser's exceptions; they and the refusals
 * are meant to surface inside Catching, which turns them into a status and reason.
 */
#include "server/JsonRequest.h"

namespace server {

using nlohmann::json;

void JsonRequest::Refuse(const std::string& reason, int status) { throw RequestRefusal(status, reason); }

// A small scanner rather than a parser: brackets inside strings do not count, and a backslash
// hides the next character so that \" does not end the string. With a limit of 2, [[1],[2]] peaks
// at 2 and passes, while [[[ stops at the third bracket.
bool JsonRequest::NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

json JsonRequest::Object(std::string_view body, size_t maxBytes, int maxDepth) {
    if (body.size() > maxBytes) Refuse("request body is too large", kTooLarge);
    if (NestsDeeperThan(body, maxDepth)) Refuse("request nests too deeply");
    json root = json::parse(body.begin(), body.end());
    if (!root.is_object()) Refuse("request body must be a JSON object");
    return root;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9: C3 counts, A9
// does not, giving 1.
size_t JsonRequest::Characters(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++count;
    return count;
}

std::string JsonRequest::CheckedText(const json& value, const std::string& what, size_t maxChars) {
    if (!value.is_string()) Refuse(what + " must be a string");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.find('\0') != std::string::npos) Refuse(what + " must not hold NUL");
    if (Characters(text) > maxChars) Refuse(what + " is longer than " + std::to_string(maxChars) + " characters");
    return text;
}

// Only a missing member counts as absent: an optional one given as null is still refused for not
// being a string.
std::string JsonRequest::Text(const json& object, const char* name, size_t maxChars, bool required) {
    const auto member = object.find(name);
    if (member == object.end()) {
        if (required) Refuse(std::string("\"") + name + "\" is missing");
        return {};
    }
    return CheckedText(*member, std::string("\"") + name + "\"", maxChars);
}

int64_t JsonRequest::Integer(const json& object, const char* name, int64_t low, int64_t high) {
    const auto member = object.find(name);
    const std::string what = std::string("\"") + name + "\"";
    if (member == object.end()) Refuse(what + " is missing");
    // Unsigned values are compared as unsigned first, since one above the int64_t range would turn
    // negative if converted. Fractions match neither half, so 5.0 is refused.
    const bool inRange =
        (member->is_number_unsigned() && member->get<uint64_t>() <= static_cast<uint64_t>(high) &&
         static_cast<int64_t>(member->get<uint64_t>()) >= low) ||
        (member->is_number_integer() && !member->is_number_unsigned() && member->get<int64_t>() >= low &&
         member->get<int64_t>() <= high);
    if (!inRange)
        Refuse(what + " must be an integer from " + std::to_string(low) + " to " + std::to_string(high));
    return member->get<int64_t>();
}

int64_t JsonRequest::QueryInteger(const std::string& text, const char* name, int64_t low, int64_t high) {
    const std::string what = std::string("\"") + name + "\"";
    const std::string range = " must be an integer from " + std::to_string(low) + " to " + std::to_string(high);
    // Eighteen digits always fit in 64 bits; longer texts are refused before they are read.
    if (text.empty() || text.size() > 18) Refuse(what + range);
    int64_t value = 0;
    for (char c : text) {
        // Signs and spaces are refused here too, while leading zeros pass: "007" reads as 7.
        if (c < '0' || c > '9') Refuse(what + range);
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) Refuse(what + range);
    return value;
}

}  // namespace server
