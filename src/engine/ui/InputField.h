#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/TextEdit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/events/IPointerClickHandler.h"

namespace engine {

// A one-line text field. A press focuses it and the platform's text input starts (with the
// IME: its composition shows underlined at the caret until it is committed). Typing inserts
// UTF-8 text at the caret, up to characterLimit code points; arrows, Home and End move the
// caret (with shift they select), Backspace and Delete erase, and the usual shortcuts select
// all, copy, cut and paste. Enter, Escape or a press elsewhere ends the editing: onEndEdit
// runs with the text. One field has the focus at a time.
class InputField : public Component, public IPointerClickHandler {
public:
    static constexpr float kCaretBlinkSeconds = 0.5f;

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    Ref<Image> caret, selection, compositionUnderline;
    int characterLimit = 0;  // code points; 0 = no limit
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    static InputField* Focused();

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) without ending an edit; the caret goes to the end.
    void SetText(const std::string& value);
    bool isFocused() const;
    int caretPosition() const { return caret_; }
    int selectionAnchor() const { return anchor_; }
    const std::string& composition() const { return composition_; }

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& event) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "InputField"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Apply(const TextEdit& edit);
    void ApplyKey(TextEditKey key, bool shift);
    void Insert(const std::string& typed);
    void EraseSelection();
    void MoveCaret(int to, bool extend);
    bool HasSelection() const { return caret_ != anchor_; }
    int Length() const;
    std::string Slice(int from, int to) const;
    void Changed();
    void ShowText();
    void PlaceMarks();
    float CaretX(int codePoints, int intoComposition) const;

    std::string text_;
    int caret_ = 0, anchor_ = 0;  // code points
    std::string composition_;
    int compositionCursor_ = 0;
    float blink_ = 0;
};

}  // namespace engine
