/*
 * Reads numeric fields from JSON records, checking the range on a double before narrowing. A
 * missing field yields the caller's fallback, while a present one of the wrong type or size throws
 * an error naming the field.
 */
#include "game/chapter/RecordNumber.h"

#include <limits>
#include <string>

namespace {

bool NumberIn(const nlohmann::ordered_json& value, double lowest, double highest) {
    // The type test comes first because get<double>() itself throws on a string or null.
    return value.is_number() && value.get<double>() >= lowest && value.get<double>() <= highest;
}

[[noreturn]] void Refuse(const nlohmann::ordered_json& value, const char* field, const char* what) {
    throw nlohmann::ordered_json::type_error::create(302, std::string(field) + " must be " + what, &value);
}

}  // namespace

bool RecordNumber::FitsInt32(const nlohmann::ordered_json& value) {
    // Compared as doubles, which hold every 32-bit whole number and tell the bigger ones apart.
    return NumberIn(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

bool RecordNumber::FitsFloat(const nlohmann::ordered_json& value) {
    // The lower bound is minus max(), since min() of a float is its smallest positive normal
    // value.
    return NumberIn(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

std::int32_t RecordNumber::Int32(const nlohmann::ordered_json& record, const char* field, std::int32_t fallback) {
    const auto found = record.find(field);
    if (found == record.end()) return fallback;
    if (!FitsInt32(*found)) Refuse(*found, field, "a whole number of 32 bits");
    // The range check above keeps this cast defined; it cuts toward zero, so -1.5 reads as -1.
    return static_cast<std::int32_t>(found->get<double>());
}

float RecordNumber::Float(const nlohmann::ordered_json& record, const char* field, float fallback) {
    const auto found = record.find(field);
    if (found == record.end()) return fallback;
    if (!FitsFloat(*found)) Refuse(*found, field, "a number a float holds");
    return found->get<float>();
}
