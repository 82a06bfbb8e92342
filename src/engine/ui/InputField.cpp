/*
 * Edits one line of UTF-8 text kept with a caret and an anchor, both counted in code points; the
 * selection is the span between them. While the field is focused, Update takes the pending edits
 * from TextInput and Apply routes each to insertion, composition or a key. Changes to the text end
 * in ShowText, which rebuilds the displayed string, and LateUpdate then places the caret,
 * selection and underline from measured widths. All fields share one focus reference, so
 * activating one first deactivates another.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Ref<InputField>& FocusedField() {
    static Ref<InputField> focused;
    return focused;
}

// Typed or pasted text keeps what a one-line name can hold: no line breaks or control codes.
std::string PrintableCodePoints(const std::string& typed, int most) {
    std::string kept;
    int count = 0;
    for (const CodePoint& cp : DecodeUtf8(typed)) {
        // A negative most means no limit, while 0 keeps nothing. Dropped codes don't count: with
        // most 2, "a", a line break and "b" give "ab".
        if (most >= 0 && count >= most) break;
        if (cp.value < 0x20 || cp.value == 0x7F) continue;
        kept.append(typed, cp.offset, cp.length);
        ++count;
    }
    return kept;
}

void PlaceSpan(const Ref<Image>& mark, bool shown, float x, float width) {
    if (!mark) return;
    mark->gameObject().SetActive(shown);
    if (!shown) return;
    Transform& t = mark->transform();
    // Anchor and pivot at the left edge make x a distance from the parent's left side, with width
    // growing rightwards. The mark's own y and height are kept.
    t.SetAnchors({0, 0.5f}, {0, 0.5f});
    t.SetPivot({0, 0.5f});
    t.SetAnchoredPosition({x, t.anchoredPosition().y});
    t.SetSizeDelta({width, t.sizeDelta().y});
}

}  // namespace

InputField* InputField::Focused() { return FocusedField().get(); }

bool InputField::isFocused() const { return FocusedField().get() == this; }

void InputField::SetText(const std::string& value) {
    text_ = PrintableCodePoints(value, characterLimit > 0 ? characterLimit : -1);
    caret_ = anchor_ = Length();
    // ShowText rather than Changed, so setting the text from code does not run onValueChanged.
    ShowText();
}

int InputField::Length() const { return static_cast<int>(DecodeUtf8(text_).size()); }

// Turns code point positions into byte offsets, clamping both and never letting to fall below
// from. In "aéb" the offsets are 0, 1 and 3, so Slice(1, 2) takes bytes 1 to 3, "é".
std::string InputField::Slice(int from, int to) const {
    const auto cps = DecodeUtf8(text_);
    from = std::clamp(from, 0, static_cast<int>(cps.size()));
    to = std::clamp(to, from, static_cast<int>(cps.size()));
    const size_t begin = from < static_cast<int>(cps.size()) ? cps[from].offset : text_.size();
    const size_t end = to < static_cast<int>(cps.size()) ? cps[to].offset : text_.size();
    return text_.substr(begin, end - begin);
}

void InputField::ActivateInputField() {
    if (isFocused()) return;
    // Must come before the focus moves: the other field returns early once it is unfocused, and
    // its onEndEdit would not run.
    if (InputField* other = Focused()) other->DeactivateInputField();
    FocusedField() = Ref<InputField>(this);
    composition_.clear();
    anchor_ = 0;
    caret_ = Length();  // the whole name is selected, so typing replaces it
    blink_ = 0;
    TextInput::Request(Canvas::ScreenRect(transform()));
    ShowText();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Cleared first, so that ShowText and PlaceMarks see an unfocused field and a handler of
    // onEndEdit that deactivates it again returns at once. Text still being composed is dropped,
    // not inserted.
    FocusedField() = Ref<InputField>();
    composition_.clear();
    anchor_ = caret_;
    TextInput::Release();
    ShowText();
    PlaceMarks();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    if (!isFocused()) return;
    for (const TextEdit& edit : TextInput::TakeEdits()) {
        Apply(edit);
        // Submit, or a handler run by the edit, may have ended the editing; the rest of the batch
        // is then discarded.
        if (!isFocused()) return;
    }
    const bool pressedElsewhere = Input::GetMouseButtonDown(0) &&
                                  !Canvas::ScreenRect(transform()).Contains(Input::mousePosition().xy());
    if (Input::GetKeyDown(KeyCode::Escape) || pressedElsewhere) {
        DeactivateInputField();
        return;
    }
    blink_ += Time::unscaledDeltaTime();
    // Repeated each frame so that the rectangle passed on follows the field when it moves.
    TextInput::Request(Canvas::ScreenRect(transform()));
}

void InputField::Apply(const TextEdit& edit) {
    switch (edit.kind) {
        case TextEdit::Kind::Insert:
            composition_.clear();
            Insert(edit.text);
            break;
        case TextEdit::Kind::Compose:
            // The character limit is not applied here, only when the text is committed through
            // Insert.
            composition_ = PrintableCodePoints(edit.text, -1);
            compositionCursor_ = std::clamp(edit.cursor, 0, static_cast<int>(DecodeUtf8(composition_).size()));
            ShowText();
            break;
        case TextEdit::Kind::Key:
            // While the IME composes, its keys are its own.
            if (composition_.empty()) ApplyKey(edit.key, edit.shift);
            break;
    }
    // Restarts the blink in its visible half, so the caret shows right after an edit.
    blink_ = 0;
}

void InputField::ApplyKey(TextEditKey key, bool shift) {
    const int length = Length();
    switch (key) {
        case TextEditKey::Backspace:
            // Selects the one code point before the caret, then erases it as a selection: in "abc"
            // with the caret at 2, the anchor becomes 1 and "b" goes. At 0 nothing is selected and
            // nothing happens.
            if (!HasSelection() && caret_ > 0) anchor_ = caret_ - 1;
            EraseSelection();
            break;
        case TextEditKey::Delete:
            if (!HasSelection() && caret_ < length) anchor_ = caret_ + 1;
            EraseSelection();
            break;
        case TextEditKey::Left:
            // Without shift a selection collapses to its edge instead of stepping: with caret 4
            // and anchor 1, Left goes to 1, but with shift to 3.
            MoveCaret(HasSelection() && !shift ? std::min(caret_, anchor_) : caret_ - 1, shift);
            break;
        case TextEditKey::Right:
            MoveCaret(HasSelection() && !shift ? std::max(caret_, anchor_) : caret_ + 1, shift);
            break;
        case TextEditKey::Home: MoveCaret(0, shift); break;
        case TextEditKey::End: MoveCaret(length, shift); break;
        case TextEditKey::SelectAll:
            anchor_ = 0;
            caret_ = length;
            break;
        case TextEditKey::Copy:
            if (HasSelection()) Clipboard::SetText(Slice(std::min(caret_, anchor_), std::max(caret_, anchor_)));
            break;
        case TextEditKey::Cut:
            if (!HasSelection()) break;
            Clipboard::SetText(Slice(std::min(caret_, anchor_), std::max(caret_, anchor_)));
            EraseSelection();
            break;
        case TextEditKey::Paste: Insert(Clipboard::GetText()); break;
        case TextEditKey::Submit: DeactivateInputField(); break;
    }
}

void InputField::MoveCaret(int to, bool extend) {
    // Callers may pass one step too far, such as -1 from Left at the start.
    caret_ = std::clamp(to, 0, Length());
    if (!extend) anchor_ = caret_;
}

void InputField::EraseSelection() {
    if (!HasSelection()) return;
    const int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    text_ = Slice(0, from) + Slice(to, Length());
    // Set before Changed, because ShowText splits the text at the caret.
    caret_ = anchor_ = from;
    Changed();
}

void InputField::Insert(const std::string& typed) {
    const bool hadSelection = HasSelection();
    EraseSelection();
    // Measured after erasing, so replaced text frees its room: a full field of 5 with 2 selected
    // accepts 2. The floor of 0 matters, since a negative room would mean no limit.
    const int room = characterLimit > 0 ? std::max(0, characterLimit - Length()) : -1;
    const std::string kept = PrintableCodePoints(typed, room);
    if (kept.empty()) {
        // Apply may just have cleared the composition, so the display needs refreshing; with a
        // selection, EraseSelection has already done it.
        if (!hadSelection) ShowText();
        return;
    }
    text_ = Slice(0, caret_) + kept + Slice(caret_, Length());
    caret_ += static_cast<int>(DecodeUtf8(kept).size());
    anchor_ = caret_;
    Changed();
}

void InputField::Changed() {
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    // The composition is shown at the caret but stays out of text_ until committed; it also hides
    // the placeholder.
    const std::string shown = Slice(0, caret_) + composition_ + Slice(caret_, Length());
    if (textComponent) textComponent->text = shown;
    if (placeholder) placeholder->gameObject().SetActive(shown.empty() && !isFocused());
}

float InputField::CaretX(int codePoints, int intoComposition) const {
    if (!textComponent) return 0;
    std::string piece = Slice(0, codePoints);
    if (intoComposition > 0) {
        const auto cps = DecodeUtf8(composition_);
        // The cursor can outlast a cleared composition: cursor 3 with no code points gives n = 0
        // and adds nothing.
        const int n = std::min(intoComposition, static_cast<int>(cps.size()));
        piece += composition_.substr(0, n < static_cast<int>(cps.size()) ? cps[n].offset : composition_.size());
    }
    return textComponent->WidthOf(piece);
}

void InputField::LateUpdate() { PlaceMarks(); }

void InputField::PlaceMarks() {
    const bool focused = isFocused();
    const int compositionLength = static_cast<int>(DecodeUtf8(composition_).size());
    // Visible for the first half of each one-second cycle: at 1.3 the remainder 0.3 shows it, at
    // 0.7 it is hidden.
    const bool caretOn = std::fmod(blink_, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    const float caretX = CaretX(caret_, compositionCursor_);
    PlaceSpan(caret, focused && !HasSelection() && caretOn, caretX, caret ? caret->transform().sizeDelta().x : 0);
    const int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    const float selectionX = CaretX(from, 0);
    PlaceSpan(selection, focused && HasSelection(), selectionX, CaretX(to, 0) - selectionX);
    const float compositionX = CaretX(caret_, 0);
    PlaceSpan(compositionUnderline, focused && compositionLength > 0, compositionX,
              CaretX(caret_, compositionLength) - compositionX);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnDestroy() {
    // Unlike OnDisable, gives up only the focus and the text input, without touching the text or
    // marks or running onEndEdit.
    if (isFocused()) {
        FocusedField() = Ref<InputField>();
        TextInput::Release();
    }
}

void InputField::WriteState(nlohmann::json& out) const {
    out["text"] = text_;
    out["characterLimit"] = characterLimit;
    out["isFocused"] = isFocused();
    out["caretPosition"] = caret_;
    out["selectionAnchor"] = anchor_;
    out["composition"] = composition_;
}

}  // namespace engine
