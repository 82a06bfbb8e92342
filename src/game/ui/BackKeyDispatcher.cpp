/*
 * Polls Escape on each update and passes a key-down to BackKey::Press, ignoring its result.
 */
#include "game/ui/BackKeyDispatcher.h"

#include "engine/input/Input.h"
#include "game/ui/BackKey.h"

void BackKeyDispatcher::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKey::Press();
}
