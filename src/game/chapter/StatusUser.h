#pragma once
#include <cstdint>

// What the player is doing on the chapter screen; only Play lets recognition results count.
enum class StatusUser : std::int32_t { ListLevel = 0, Play = 1, UI = 2 };
