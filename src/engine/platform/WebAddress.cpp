/*
 * Checks an address by its scheme and its single bytes, without parsing host or path.
 */
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The prefix must be lower case, since only the text's characters are folded.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return lower == std::tolower(static_cast<unsigned char>(c));
         });
}

bool HasControlOrSpace(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool WebAddress::IsWebAddress(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithIgnoringCase(url, scheme)) return url.size() > scheme.size() && !HasControlOrSpace(url);
  }
  return false;
}

}  // namespace engine
