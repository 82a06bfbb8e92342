#pragma once
#include <string_view>

// How a stored preference is kept: booleans are the integers 1 and 0.
enum class StoredKeyKind { Int, Bool, String };

// One key of the stored preferences, with the value it reads as while missing.
struct StoredKey {
    std::string_view key;
    StoredKeyKind kind = StoredKeyKind::Int;
    int intDefault = 0;             // Int and Bool (1 = true)
    std::string_view textDefault;   // String
    std::string_view owner;         // the part of the game that gives the value its meaning
    bool numbered = false;          // the key is a prefix followed by a number ("SkipAnim3")
    bool writtenOnFirstRead = false;  // the default is computed and stored when first read
};
