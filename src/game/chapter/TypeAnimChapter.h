#pragma once
#include <cstdint>

// Which of the level loader's four skeletal-animation data sets animates a chapter. There is
// no Type4.
enum class TypeAnimChapter : std::int32_t { Type1 = 0, Type2 = 1, Type3 = 2, Type5 = 3 };

// The data set an authored value selects: 1, 2 and 3 pick Type2, Type3 and Type5; anything
// else plays the Type1 set.
constexpr TypeAnimChapter SelectTypeAnimChapter(std::int32_t value) {
    return value >= 1 && value <= 3 ? static_cast<TypeAnimChapter>(value) : TypeAnimChapter::Type1;
}
