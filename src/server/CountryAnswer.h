#pragma once

#include <string>

namespace server {

// What the country lookup tells a client about where it is.
struct CountryAnswer {
    std::string country;
    std::string countryCode;  // two upper-case letters
};

}  // namespace server
