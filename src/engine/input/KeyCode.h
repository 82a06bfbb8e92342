/*
 * Names the keys that Input queues and answers GetKeyDown for.
 */
#pragma once

namespace engine {

enum class KeyCode { None, Escape, Enter, Space, Backspace, F11, Left, Right, Up, Down };

}  // namespace engine
