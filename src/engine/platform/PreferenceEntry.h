#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// A stored preference holds exactly one of these; the alternative is its type.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

struct PreferenceEntry {
  std::string key;
  PreferenceValue value;
};

}  // namespace engine
