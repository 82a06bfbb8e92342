#pragma once

namespace scenes {

// Registers every scene of the game with the current world by name.
void RegisterAll();

}  // namespace scenes
