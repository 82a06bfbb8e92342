#pragma once
#include <string>
#include <vector>

#include "engine/input/TextEdit.h"
#include "engine/math/Rect.h"

namespace engine {

// Typed text on its way to the focused text field. Backends (the window's event pump with the
// platform's IME, the headless driver) queue edits from any thread while a field wants text;
// the field takes them in its step. The window starts and stops the platform's text input
// (and places the IME's candidate window) by what the field asks for.
class TextInput {
public:
    static void QueueText(std::string utf8);
    static void QueueComposition(std::string utf8, int cursor);
    static void QueueKey(TextEditKey key, bool shift = false);
    // Every edit queued since the last call, in order.
    static std::vector<TextEdit> TakeEdits();

    // A focused field asks for text; the rectangle (screen pixels, y up) is where it shows the caret.
    static void Request(Rect caret);
    static void Release();
    static bool Wanted();
    static Rect CaretRect();
    static void Reset();
};

}  // namespace engine
