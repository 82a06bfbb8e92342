#pragma once
#include <cstdint>

// How strong a boss is: how often it may give up a drawing halfway.
enum class TypeBot : std::int32_t { type1 = 0, type2 = 1, type3 = 2 };
