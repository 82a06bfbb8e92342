/*
 * Converts between the CountryGlobal members and their two-letter codes through one table, in
 * which a code's position equals its member's numeric value. Both directions rely on that match,
 * so the table and the enum must be changed together and in the same order.
 */
#include "game/online/CountryGlobal.h"

#include <algorithm>

const std::array<std::string_view, kCountryGlobalCount>& CountryGlobalCodes() {
    // One code too many fails to compile, but one too few compiles and leaves an empty entry at
    // the end. The order is not strictly alphabetical: "SL" stands before "SK", here as in the
    // enum.
    static constexpr std::array<std::string_view, kCountryGlobalCount> kCodes = {
        "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AN", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX",
        "AZ", "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BR", "BS",
        "BT", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO",
        "CR", "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG",
        "EH", "ER", "ES", "ET", "EU", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GG",
        "GH", "GI", "GL", "GM", "GN", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HN", "HR", "HT",
        "HU", "IC", "ID", "IE", "IL", "IM", "IN", "IQ", "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE",
        "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR",
        "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML", "MM", "MN",
        "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG",
        "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PN",
        "PR", "PS", "PT", "PW", "PY", "QA", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG",
        "SH", "SL", "SK", "SM", "SN", "SO", "SR", "SS", "ST", "SV", "SY", "SZ", "TC", "TD", "TF", "TG",
        "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "US", "UY",
        "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU", "WF", "WS", "YE", "YT", "ZA", "ZM", "ZW",
    };
    return kCodes;
}

std::string_view CountryGlobalCode(CountryGlobal country) {
    // A negative value turns into a huge index, so this single comparison covers both ends of the
    // range and gives an empty code.
    const auto index = static_cast<std::size_t>(country);
    return index < CountryGlobalCodes().size() ? CountryGlobalCodes()[index] : std::string_view();
}

std::optional<CountryGlobal> CountryGlobalFromCode(std::string_view code) {
    const auto& codes = CountryGlobalCodes();
    // A linear search, since the order of the table would not suit a binary one.
    const auto found = std::find(codes.begin(), codes.end(), code);
    if (found == codes.end()) return std::nullopt;
    // The position is the value: "AF" is found at 2, which is CountryGlobal::AF.
    return static_cast<CountryGlobal>(found - codes.begin());
}
