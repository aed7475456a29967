#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"

namespace qx::platform {

class Graphic;
class Text;

// A text the player types. Tapping it (or Enter while it is selected) starts an edit; typed
// text goes in at the caret. An edit ends when the field loses the keyboard, on Enter (which
// also submits, except in a multi-line field that takes new lines), or on cancel.
//
// Shift with the caret keys selects text, as does Ctrl+A; typing replaces the selected text and
// Backspace or Delete removes it. Ctrl with Left or Right moves by words. Ctrl+C and Ctrl+X copy
// and cut the selection (never from a hidden text: a password stays off the clipboard); Ctrl+V
// pastes, kept to the field's rules like typing.
//
// Cancel is the platform's behaviour, which games work around (see the game's RestoreText): the
// text from before the edit is put back and reported as one more change, then the edit ends with
// wasCanceled() true.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IKeyboardHandler,
                   public ISubmitHandler {
public:
    enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Kept to the field's rules (content type, line type, character limit); raises onValueChanged
    // when the text changed.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

    Text* textComponent() const { return textComponent_.get(); }
    // The label showing the text (its markup is shown as typed, not read).
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    // Shown while the text is empty.
    void SetPlaceholder(Graphic* placeholder);

    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType type);
    bool multiLine() const { return lineType_ != LineType::SingleLine; }
    // Characters at most (0: no limit). Characters are code points.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool readOnly = false;
    char asteriskChar = '*';

    bool isFocused() const { return focused_; }
    bool wasCanceled() const { return wasCanceled_; }
    // The caret, in characters from the start. Setting it ends any text selection.
    std::size_t caretPosition() const { return caret_; }
    void SetCaretPosition(std::size_t position);
    // The selected text runs from the anchor to the caret, either way round; none when they meet.
    std::size_t selectionAnchor() const { return anchor_; }
    bool HasSelectedText() const { return anchor_ != caret_; }
    // The selection's first character and the one just past it.
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
    void SelectAll();
    // What the label shows: the text, or asterisks for passwords and PINs.
    std::string DisplayText() const;

    void ActivateInputField();
    void DeactivateInputField();
    // What the cancel key does while editing.
    void CancelEdit();

    void OnPointerClick(PointerEventData& data) override;
    bool OnKeyboard(const KeyboardEvent& event) override;
    void OnSubmit() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    // The text kept to the rules, character by character.
    std::string Validate(const std::string& text) const;
    bool Accept(char32_t c, const std::string& before, std::size_t position, char32_t& out) const;
    bool Insert(std::string_view typed);
    bool Erase(bool forward);
    // Removes the selected text, without notice; false when none was selected.
    bool EraseSelection();
    // Passwords and PINs: shown as asterisks, never copied.
    bool Hidden() const { return contentType_ == ContentType::Password || contentType_ == ContentType::Pin; }
    // The selection in bytes of the text: its first and the one just past it.
    std::pair<std::size_t, std::size_t> SelectedBytes() const;
    std::string SelectedText() const;
    void MoveCaret(std::size_t to, bool extend);
    // Where Ctrl with Left or Right takes the caret: the start of this or the previous word, or
    // the end of this or the next one. A hidden text has no words to show: its ends.
    std::size_t WordEdge(bool forward) const;
    void Submit();
    void UpdateLabel();

    std::string text_;
    std::string originalText_;  // at the start of the edit
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    int characterLimit_ = 0;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    bool focused_ = false;
    bool wasCanceled_ = false;
};

}  // namespace qx::platform
