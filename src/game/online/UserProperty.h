#pragma once
#include <string>

#include "game/online/Country.h"

// One name of a national list, with its country.
class UserProperty {
public:
    std::string userName;
    Country userCountry = Country::US;
};
