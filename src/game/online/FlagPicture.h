#pragma once
#include <string>

// One flag picture: its name (a country code, or "default") and its image's resource path.
class FlagPicture {
public:
    std::string name;
    std::string image;
};
