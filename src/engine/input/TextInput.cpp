/*
 * Keeps typed edits in one queue, guarded by a mutex, between the threads that produce them and
 * the field that takes them. Request opens the queue, the queueing functions append while it is
 * open, TakeEdits empties it, and Release closes it.
 */
#include "engine/input/TextInput.h"

#include <mutex>

namespace engine {

namespace {

struct TextInputState {
    std::mutex mutex;
    std::vector<TextEdit> edits;
    bool wanted = false;
    Rect caret;
};

TextInputState& State() {
    static TextInputState state;
    return state;
}

void Queue(TextEdit edit) {
    TextInputState& s = State();
    std::lock_guard lock(s.mutex);
    // Typing with no field to take it goes nowhere.
    if (s.wanted) s.edits.push_back(std::move(edit));
}

}  // namespace

void TextInput::QueueText(std::string utf8) {
    Queue({TextEdit::Kind::Insert, std::move(utf8), 0, TextEditKey::Backspace, false});
}

void TextInput::QueueComposition(std::string utf8, int cursor) {
    Queue({TextEdit::Kind::Compose, std::move(utf8), cursor, TextEditKey::Backspace, false});
}

void TextInput::QueueKey(TextEditKey key, bool shift) { Queue({TextEdit::Kind::Key, {}, 0, key, shift}); }

std::vector<TextEdit> TextInput::TakeEdits() {
    TextInputState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<TextEdit> taken;
    // The swap empties the queue and keeps its order without copying strings under the lock.
    taken.swap(s.edits);
    return taken;
}

void TextInput::Request(Rect caret) {
    TextInputState& s = State();
    std::lock_guard lock(s.mutex);
    s.wanted = true;
    s.caret = caret;
}

void TextInput::Release() {
    TextInputState& s = State();
    std::lock_guard lock(s.mutex);
    s.wanted = false;
    // Edits not yet taken are dropped, so the next field doesn't receive text typed for this one.
    s.edits.clear();
}

bool TextInput::Wanted() {
    TextInputState& s = State();
    std::lock_guard lock(s.mutex);
    return s.wanted;
}

Rect TextInput::CaretRect() {
    TextInputState& s = State();
    std::lock_guard lock(s.mutex);
    return s.caret;
}

// The last caret rectangle stays as it was.
void TextInput::Reset() { Release(); }

}  // namespace engine
