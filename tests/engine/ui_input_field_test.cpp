/*
 * Drives an InputField as a player would: a press focuses it, queued text and keys edit it, and
 * the tests read back the text, caret, selection and composition. The fixture builds the field
 * with its label and three marks, and the helpers queue input and then tick one frame so that the
 * field takes it in. Every finished edit is recorded in `ended`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TextInput.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui_test_support.h"

using namespace engine;

namespace {

// A 600 x 120 name field in the middle of the screen, limited to 8 code points.
class UiInputField : public UiTest {
protected:
    UiInputField() {
        GameObject* root = MakeGraphic(canvas->transform(), "Field", {540, 960}, {600, 120});
        field = root->AddComponent<InputField>();
        field->characterLimit = 8;
        GameObject* label = MakeRect(root->transform(), "Text", {540, 960}, {560, 90});
        field->textComponent = label->AddComponent<Text>();
        field->textComponent->alignment = TextAnchor::MiddleLeft;
        field->textComponent->wrap = false;
        auto mark = [&](const char* name) {
            // The marks are children of the label, so their positions can be compared directly
            // with text widths measured from its left edge.
            auto* image = GameObject::Create(name, &label->transform())->AddComponent<Image>();
            image->transform().SetSizeDelta({6, 70});
            return image;
        };
        field->caret = mark("Caret");
        field->selection = mark("Selection");
        field->compositionUnderline = mark("Composition");
        field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
        Frames(1);
    }
    // The field ends its editing when the world goes: let it do so while `ended` still exists.
    ~UiInputField() override {
        field->gameObject().SetActive(false);
        // TextInput is used through static calls, so it is reset here to keep one test's state
        // from the next.
        TextInput::Reset();
    }

    void Focus() {
        Down({540, 960});
        Up({540, 960});
    }
    void Type(const std::string& text) {
        // Queued input is not applied until a tick, so skipping the frame would leave the old text
        // in place.
        TextInput::QueueText(text);
        Frames(1);
    }
    void Key(TextEditKey key, bool shift = false) {
        TextInput::QueueKey(key, shift);
        Frames(1);
    }
    const std::string& Shown() const { return field->textComponent->text; }

    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(UiInputField, APressFocusesAndTypingReplacesTheSelectedName) {
    field->SetText("Player1234");
    EXPECT_EQ(field->text(), "Player12");  // cut to the limit
    EXPECT_FALSE(TextInput::Wanted());
    Type("ignored");  // nobody asked for text
    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(TextInput::Wanted());
    // Focusing selects the whole name: the anchor is at 0 and the caret after the eighth code
    // point. That is why the next typed text replaces it.
    EXPECT_EQ(field->selectionAnchor(), 0);
    EXPECT_EQ(field->caretPosition(), 8);
    Type("Ana");
    EXPECT_EQ(field->text(), "Ana");
    EXPECT_EQ(Shown(), "Ana");
    EXPECT_TRUE(field->caret->gameObject().activeSelf());
    EXPECT_NEAR(field->caret->transform().anchoredPosition().x, field->textComponent->WidthOf("Ana"), 0.5f);
}

TEST_F(UiInputField, TextIsCountedInCodePointsUpToTheLimit) {
    Focus();
    Type("こんにちは世界です!");  // ten code points, thirty bytes and one
    // The eight characters kept take 24 bytes in UTF-8, so neither the limit nor the caret counts
    // bytes.
    EXPECT_EQ(field->text(), "こんにちは世界で");
    EXPECT_EQ(field->caretPosition(), 8);
    Key(TextEditKey::Backspace);
    EXPECT_EQ(field->text(), "こんにちは世界");
    // Seven code points are left after the Backspace, so X just fits; a counted newline would have
    // taken its place.
    Type("\nX\t");  // control codes never enter a name
    EXPECT_EQ(field->text(), "こんにちは世界X");
}

TEST_F(UiInputField, TheCaretMovesAndShiftSelects) {
    Focus();
    Type("abcdef");
    Key(TextEditKey::Home);
    Key(TextEditKey::Right);
    // Shift moves the caret and leaves the anchor at 1, so "bc" is selected. Delete then removes
    // the selection and not the one character after the caret.
    Key(TextEditKey::Right, true);
    Key(TextEditKey::Right, true);
    EXPECT_EQ(field->selectionAnchor(), 1);
    EXPECT_EQ(field->caretPosition(), 3);
    Frames(1);
    EXPECT_TRUE(field->selection->gameObject().activeSelf());
    EXPECT_FALSE(field->caret->gameObject().activeSelf());
    Key(TextEditKey::Delete);
    EXPECT_EQ(field->text(), "adef");
    Key(TextEditKey::End);
    Key(TextEditKey::Left);
    Type("Z");
    EXPECT_EQ(field->text(), "adeZf");
}

TEST_F(UiInputField, CopyCutAndPasteGoThroughTheClipboard) {
    Focus();
    Type("hello");
    Key(TextEditKey::SelectAll);
    Key(TextEditKey::Cut);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(Clipboard::GetText(), "hello");
    Clipboard::SetText("Line\nbreak");
    Key(TextEditKey::Paste);
    // The newline is dropped before the limit applies: nine letters are cut to eight. Counting it
    // would have given "Linebre".
    EXPECT_EQ(field->text(), "Linebrea");
}

TEST_F(UiInputField, TheCompositionShowsAtTheCaretUntilItIsCommitted) {
    Focus();
    Type("ab");
    TextInput::QueueComposition("にほ", 2);
    Frames(2);
    // Uncommitted text appears in the label but is kept out of text() until it is typed.
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(Shown(), "abにほ");
    EXPECT_EQ(field->composition(), "にほ");
    EXPECT_TRUE(field->compositionUnderline->gameObject().activeSelf());
    EXPECT_NEAR(field->compositionUnderline->transform().sizeDelta().x, field->textComponent->WidthOf("abにほ") -
                field->textComponent->WidthOf("ab"), 0.5f);
    Key(TextEditKey::Backspace);  // the IME's own key while it composes
    EXPECT_EQ(field->text(), "ab");
    // The committed text takes the place of the composition and is not added after it.
    Type("日本");
    EXPECT_EQ(field->text(), "ab日本");
    EXPECT_TRUE(field->composition().empty());
    Frames(1);
    EXPECT_FALSE(field->compositionUnderline->gameObject().activeSelf());
}

TEST_F(UiInputField, EnterEscapeOrAPressElsewhereEndTheEditOnce) {
    Focus();
    Type("Bo");
    Key(TextEditKey::Submit);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInput::Wanted());
    Focus();
    Input::QueueKey(KeyCode::Escape);
    Frames(1);
    // Each way of ending is tried from a newly focused field. The callback fires even when the
    // text has not changed, which gives "Bo" three times, once per edit.
    Focus();
    // The field covers y from 900 to 1020, so this press misses it.
    Down({540, 300});
    Up({540, 300});
    EXPECT_EQ(ended, (std::vector<std::string>{"Bo", "Bo", "Bo"}));
    EXPECT_EQ(InputField::Focused(), nullptr);
}

}  // namespace
