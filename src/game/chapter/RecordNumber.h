#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// The numbers of the level and chapter records. A whole number outside 32 bits cannot stand for
// a level, picture or frame, nor a number beyond a float's range for a place on the map: either
// is refused as a faulty field (a JSON type error naming it), so that the record is refused with
// a reason instead of being cast into nonsense.
class RecordNumber {
public:
    // The field's value cut to a whole number (1.5 reads as 1), or `fallback` when the record
    // lacks it; throws nlohmann::json::type_error when it is not a number within 32 bits.
    static std::int32_t Int32(const nlohmann::ordered_json& record, const char* field, std::int32_t fallback);
    // The field's value, or `fallback` when the record lacks it; throws nlohmann::json::type_error
    // when it is not a number a float holds.
    static float Float(const nlohmann::ordered_json& record, const char* field, float fallback);

    // Whether a value is a number within 32 bits (cut to a whole number), or one a float holds.
    static bool FitsInt32(const nlohmann::ordered_json& value);
    static bool FitsFloat(const nlohmann::ordered_json& value);
};
