/*
 * Calls onEscape on an Escape key-down, and does nothing while it is empty.
 */
#include "game/ui/PanelEscape.h"

#include "engine/input/Input.h"

void PanelEscape::Update() {
    if (onEscape && engine::Input::GetKeyDown(engine::KeyCode::Escape)) onEscape();
}
