#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One code point of a UTF-8 text and where its bytes are.
struct CodePoint {
    char32_t value = 0;
    size_t offset = 0;
    size_t length = 0;
};

// Decodes UTF-8; a malformed byte reads as U+FFFD so that nothing is lost silently.
std::vector<CodePoint> DecodeUtf8(std::string_view text);

}  // namespace engine
