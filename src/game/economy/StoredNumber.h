#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

// A number of the stored profile read into a field of a fixed width. A value the field cannot
// hold (1e300 coins, an unsigned 2^64 - 1, a level of 1e10) is clamped to the nearest value it
// can hold, and the clamp is logged; a missing or non-numeric value reads as 0.
class StoredNumber {
public:
    template <class Number>
    static Number Read(const nlohmann::ordered_json& json, std::string_view key) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_number()) return Number{0};
        bool clamped = false;
        const Number value = Clamp<Number>(*found, clamped);
        if (clamped) {
            engine::Log::Warning("Stored profile field \"{}\" holds {}, out of range; read as {}", key, found->dump(),
                                 value);
        }
        return value;
    }

private:
    template <class Number>
    static Number Clamp(const nlohmann::ordered_json& number, bool& clamped) {
        constexpr Number lowest = std::numeric_limits<Number>::min();
        constexpr Number highest = std::numeric_limits<Number>::max();
        if (number.is_number_unsigned()) {
            const auto whole = number.get<std::uint64_t>();
            clamped = whole > static_cast<std::uint64_t>(highest);
            return clamped ? highest : static_cast<Number>(whole);
        }
        if (number.is_number_integer()) {
            const auto whole = number.get<std::int64_t>();
            clamped = whole < lowest || whole > highest;
            return whole < lowest ? lowest : whole > highest ? highest : static_cast<Number>(whole);
        }
        // Fractions are dropped; a value whose whole part lies beyond the field is clamped.
        const double real = number.get<double>();
        const double bound = std::ldexp(1.0, std::numeric_limits<Number>::digits);  // 2^31 or 2^63
        clamped = !(real < bound && real >= -bound);
        if (clamped) return real > 0 ? highest : lowest;
        return static_cast<Number>(real);
    }
};
