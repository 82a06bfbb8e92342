#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/AdsInfor.h"

// The promoted games as the remote value "ad_inhouse" lists them: entries separated by ";",
// each `ID-videoUrl-GameUrl-NameGame` (fields after the fourth ignored). The list is read
// whole or not at all: one entry that cannot be read refuses every entry.
class CrossAdsList {
public:
    // More games than this is not a promotion list.
    static constexpr std::size_t kMaxEntries = 32;
    static constexpr std::size_t kMaxTextBytes = 16 * 1024;

    // The games in list order, or none with `error` saying which entry is wrong and why.
    static std::optional<std::vector<AdsInfor>> Parse(std::string_view text, std::string* error = nullptr);
    // An ID as a file name takes it: decimal digits only, within 32 bits.
    static std::optional<std::int32_t> ParseId(std::string_view text);
};
