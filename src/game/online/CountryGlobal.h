#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The world name list's countries: 239 two-letter codes (with "AN", "EU" and "IC" besides the
// country codes), each valued by its place in the list. A member's name is the code the game
// shows and the name of its flag picture.
enum class CountryGlobal : std::int32_t {
    AD, AE, AF, AG, AI, AL, AM, AN, AO, AQ, AR, AS, AT, AU, AW, AX,
    AZ, BA, BB, BD, BE, BF, BG, BH, BI, BJ, BL, BM, BN, BO, BR, BS,
    BT, BW, BY, BZ, CA, CC, CD, CF, CG, CH, CI, CK, CL, CM, CN, CO,
    CR, CU, CV, CW, CX, CY, CZ, DE, DJ, DK, DM, DO, DZ, EC, EE, EG,
    EH, ER, ES, ET, EU, FI, FJ, FK, FM, FO, FR, GA, GB, GD, GE, GG,
    GH, GI, GL, GM, GN, GQ, GR, GS, GT, GU, GW, GY, HK, HN, HR, HT,
    HU, IC, ID, IE, IL, IM, IN, IQ, IR, IS, IT, JE, JM, JO, JP, KE,
    KG, KH, KI, KM, KN, KP, KR, KW, KY, KZ, LA, LB, LC, LI, LK, LR,
    LS, LT, LU, LV, LY, MA, MC, MD, ME, MF, MG, MH, MK, ML, MM, MN,
    MO, MP, MQ, MR, MS, MT, MU, MV, MX, MY, MZ, NA, NC, NE, NF, NG,
    NI, NL, NO, NP, NR, NU, NZ, OM, PA, PE, PF, PG, PH, PK, PL, PN,
    PR, PS, PT, PW, PY, QA, RO, RS, RU, RW, SA, SB, SC, SD, SE, SG,
    SH, SL, SK, SM, SN, SO, SR, SS, ST, SV, SY, SZ, TC, TD, TF, TG,
    TH, TJ, TK, TL, TM, TN, TO, TR, TT, TV, TW, TZ, UA, UG, US, UY,
    UZ, VA, VC, VE, VG, VI, VN, VU, WF, WS, YE, YT, ZA, ZM, ZW,
};

constexpr int kCountryGlobalCount = 239;

// The code of every member, in member order.
const std::array<std::string_view, kCountryGlobalCount>& CountryGlobalCodes();
std::string_view CountryGlobalCode(CountryGlobal country);
// The member named by a code (exact, upper case); none for an unknown code.
std::optional<CountryGlobal> CountryGlobalFromCode(std::string_view code);
