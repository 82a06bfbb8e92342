#pragma once
#include <string>

namespace engine {

// Editing keys as a text field understands them (the platform's shortcuts already mapped).
enum class TextEditKey { Backspace, Delete, Left, Right, Home, End, SelectAll, Copy, Cut, Paste, Submit };

// One step of typing: committed text, the IME's composition so far (empty when it ends), or
// an editing key (with shift held: extend the selection).
struct TextEdit {
    enum class Kind { Insert, Compose, Key };
    Kind kind = Kind::Insert;
    std::string text;
    int cursor = 0;  // code points into the composition
    TextEditKey key = TextEditKey::Backspace;
    bool shift = false;
};

}  // namespace engine
