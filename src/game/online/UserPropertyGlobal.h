#pragma once
#include <string>

#include "game/online/CountryGlobal.h"

// One name of the world list, with its country.
class UserPropertyGlobal {
public:
    std::string userName;
    CountryGlobal userCountry = CountryGlobal::AD;
};
