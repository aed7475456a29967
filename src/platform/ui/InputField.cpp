/*
 * Edits a line or block of UTF-8 text from keyboard events. Text set as a whole goes through
 * Validate, and typed or pasted text through Insert; both ask Accept about each character. The
 * caret and the anchor count code points, with the selection between them, and are turned into
 * byte offsets only where the string is cut. Focus follows selection: activating the field selects
 * it in the event system, and deselecting or disabling it ends the edit and raises onEndEdit.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "platform/window/Clipboard.h"

namespace qx::platform {
namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
char32_t Upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool Contains(const std::string& s, char c) { return s.find(c) != std::string::npos; }

// The code point before byte offset `at`, or 0.
char32_t Previous(const std::string& s, std::size_t at) {
    if (at == 0) return 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so stepping back over them finds the first byte
    // of the character.
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    return utf8::Next(s, start);
}

}  // namespace

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    // Markup typed by the user must show as plain characters.
    if (text) text->SetSupportRichText(false);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    // Passes the present text through the new rules; listeners hear of it only if something was
    // dropped or altered.
    Set(text_, true);
    // Set returns early when the text is unchanged, but the way it is displayed may still differ
    // for the new type.
    UpdateLabel();
}

void InputField::SetLineType(LineType type) {
    lineType_ = type;
    Set(text_, true);
}

void InputField::SetCharacterLimit(int limit) {
    // A limit of 0 means none, and negative values become 0.
    characterLimit_ = std::max(limit, 0);
    Set(text_, true);
}

void InputField::SetCaretPosition(std::size_t position) {
    caret_ = anchor_ = std::min(position, utf8::Length(text_));
    UpdateLabel();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = utf8::Length(text_);
}

// Skips blanks first, then the word. In "ab cd", going back from 5 stops at 3, and going forward
// from 2 stops at 5. Hidden text counts as one word, so that the caret does not give away where
// its blanks are.
std::size_t InputField::WordEdge(bool forward) const {
    const std::size_t length = utf8::Length(text_);
    if (Hidden()) return forward ? length : 0;
    std::u32string chars;
    chars.reserve(length);
    for (std::size_t i = 0; i < text_.size();) chars.push_back(utf8::Next(text_, i));
    auto blank = [&](std::size_t i) { return chars[i] == ' ' || chars[i] == '\n' || chars[i] == '\t'; };
    std::size_t at = caret_;
    if (forward) {
        while (at < length && blank(at)) ++at;
        while (at < length && !blank(at)) ++at;
    } else {
        while (at > 0 && blank(at - 1)) --at;
        while (at > 0 && !blank(at - 1)) --at;
    }
    return at;
}

void InputField::MoveCaret(std::size_t to, bool extend) {
    caret_ = std::min(to, utf8::Length(text_));
    if (!extend) anchor_ = caret_;
    UpdateLabel();
}

// Decides on one character, given the text before it and its place in code points. `out` may
// differ from `c`, so callers must append `out`.
bool InputField::Accept(char32_t c, const std::string& before, std::size_t position, char32_t& out) const {
    out = c;
    // Dropping the carriage return turns a pasted "\r\n" into a single line break.
    if (c == '\r') return false;
    if (c == '\n') return multiLine();
    if (c < 0x20 && c != '\t') return false;
    switch (contentType_) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
        case ContentType::Pin:
        case ContentType::IntegerNumber:
            if (IsDigit(c)) return true;
            return contentType_ == ContentType::IntegerNumber && c == '-' && position == 0 && !Contains(before, '-');
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == '-') return position == 0 && !Contains(before, '-');
            return c == '.' && !Contains(before, '.');
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c);
        case ContentType::Name: {
            // `position` counts code points, while Previous needs a byte offset.
            char32_t prev = position == 0 ? 0 : Previous(before, utf8::Offset(before, position));
            // A space may not come first or follow another space.
            if (c == ' ') return position > 0 && prev != ' ';
            if (c == '\'' || c == '-') return position > 0 && prev != ' ' && prev != c;
            // Characters beyond ASCII pass, so accented names work; Upper and Lower leave them as
            // they are.
            if (!IsAsciiLetter(c) && c < 0x80) return false;
            // Each word starts with a capital.
            out = (position == 0 || prev == ' ') ? Upper(c) : Lower(c);
            return true;
        }
        case ContentType::EmailAddress:
            if (c == '@') return !Contains(before, '@');
            return IsAsciiLetter(c) || IsDigit(c) || (c < 0x80 && std::string_view("._%+-!#$&'*/=?^`{|}~").find(static_cast<char>(c)) != std::string_view::npos);
    }
    return true;
}

// Refused characters do not count towards the limit: an integer field limited to 3 turns "1a234"
// into "123".
std::string InputField::Validate(const std::string& text) const {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = utf8::Next(text, i), accepted;
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
        if (!Accept(c, out, count, accepted)) continue;
        utf8::Append(out, accepted);
        ++count;
    }
    return out;
}

// While the field has focus, the caret and anchor stay where they are unless the text became
// shorter; otherwise both go to the end. Text that is the same after validation raises no event.
void InputField::Set(std::string text, bool notify) {
    std::string valid = Validate(text);
    if (valid == text_) return;
    text_ = std::move(valid);
    caret_ = std::min(caret_, utf8::Length(text_));
    if (!focused_) caret_ = utf8::Length(text_);
    anchor_ = std::min(anchor_, utf8::Length(text_));
    if (!focused_) anchor_ = caret_;
    UpdateLabel();
    if (notify) onValueChanged.Raise(text_);
}

std::string InputField::DisplayText() const {
    // One mark for each code point, not each byte, so that caret positions fit the label too.
    if (Hidden()) return std::string(utf8::Length(text_), asteriskChar);
    return text_;
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.get()) label->SetText(DisplayText());
    // The placeholder goes by the text alone, so it still shows in a focused field that is empty.
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

bool InputField::Insert(std::string_view typed) {
    if (readOnly) return false;
    // What is typed takes the selected text's place: it is checked against the text without it.
    const auto [at, end] = SelectedBytes();
    std::string inserted;
    // What comes before each character: grown as it goes, so that a long paste stays linear.
    std::string context = text_.substr(0, at);
    // Characters left once the selection is gone. With "abcde", 1 to 4 selected and a limit of 5,
    // the count starts at 2 and three more fit.
    std::size_t count = utf8::Length(text_) - (selectionEnd() - selectionStart());
    std::size_t position = selectionStart();
    for (std::size_t i = 0; i < typed.size();) {
        char32_t c = utf8::Next(typed, i), accepted;
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
        if (!Accept(c, context, position, accepted)) continue;
        utf8::Append(inserted, accepted);
        utf8::Append(context, accepted);
        ++count;
        ++position;
    }
    // When nothing typed is accepted, the selected text stays and no event is raised.
    if (inserted.empty()) return false;
    text_.replace(at, end - at, inserted);
    caret_ = anchor_ = position;
    UpdateLabel();
    onValueChanged.Raise(text_);
    return true;
}

std::pair<std::size_t, std::size_t> InputField::SelectedBytes() const {
    return {utf8::Offset(text_, selectionStart()), utf8::Offset(text_, selectionEnd())};
}

std::string InputField::SelectedText() const {
    const auto [at, end] = SelectedBytes();
    return text_.substr(at, end - at);
}

// Leaves the label and the event to the caller.
bool InputField::EraseSelection() {
    if (!HasSelectedText()) return false;
    const auto [at, end] = SelectedBytes();
    const std::size_t start = selectionStart();
    text_.erase(at, end - at);
    caret_ = anchor_ = start;
    return true;
}

bool InputField::Erase(bool forward) {
    if (readOnly) return false;
    if (EraseSelection()) {
        UpdateLabel();
        onValueChanged.Raise(text_);
        return true;
    }
    const std::size_t length = utf8::Length(text_);
    // Nothing lies on that side of the caret.
    if (forward ? caret_ >= length : caret_ == 0) return false;
    // Cuts a whole character: Backspace at 2 in "aé" removes bytes 1 and 2.
    std::size_t from = utf8::Offset(text_, forward ? caret_ : caret_ - 1);
    std::size_t to = utf8::Offset(text_, forward ? caret_ + 1 : caret_);
    text_.erase(from, to - from);
    if (!forward) --caret_;
    anchor_ = caret_;
    UpdateLabel();
    onValueChanged.Raise(text_);
    return true;
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before the field is selected below: selecting leads back here through OnSelect, and the
    // check above then ends the second call.
    focused_ = true;
    wasCanceled_ = false;
    // CancelEdit restores this text.
    originalText_ = text_;
    caret_ = anchor_ = utf8::Length(text_);
    if (EventSystem* es = EventSystem::Current(); es && es->currentSelectedGameObject() != &gameObject()) {
        es->SetSelectedGameObject(&gameObject());
    }
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit is raised, so a listener finds the edit already over and ending it
    // again does nothing.
    focused_ = false;
    anchor_ = caret_;
    UpdateLabel();
    onEndEdit.Raise(text_);
}

void InputField::CancelEdit() {
    if (!focused_) return;
    // Set before the events below, and kept until the next activation.
    wasCanceled_ = true;
    if (text_ != originalText_) {
        text_ = originalText_;
        caret_ = anchor_ = utf8::Length(text_);
        UpdateLabel();
        // Listeners get the restored value before onEndEdit.
        onValueChanged.Raise(text_);
    }
    DeactivateInputField();
}

void InputField::Submit() {
    // Raised while the field still has focus; onEndEdit follows.
    onSubmit.Raise(text_);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& data) {
    (void)data;
    ActivateInputField();
}

void InputField::OnSubmit() {
    if (!focused_) ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    // The edit ends before the base class handles the deselection.
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// Returns whether the field used the event; a key it gives back can move the selection. Text
// counts as used even when every character is refused.
bool InputField::OnKeyboard(const KeyboardEvent& event) {
    if (!focused_) return false;
    if (event.kind == KeyboardEvent::Kind::Text) {
        Insert(event.text);
        return true;
    }
    const std::size_t length = utf8::Length(text_);
    const bool shift = event.shift, control = event.control;
    // With 1 to 4 selected, plain Left goes to 1 and plain Right to 4, whichever end the caret is
    // at. With Shift the caret moves one place and the anchor stays.
    const std::size_t from = selectionStart(), to = selectionEnd();
    switch (event.key) {
        case KeyCode::Backspace: Erase(false); return true;
        case KeyCode::Delete: Erase(true); return true;
        // Without Shift, a selection ends at its own edge on that side.
        case KeyCode::Left:
            if (control) MoveCaret(WordEdge(false), shift);
            else MoveCaret(shift || from == to ? (caret_ > 0 ? caret_ - 1 : 0) : from, shift);
            return true;
        case KeyCode::Right:
            // MoveCaret limits the target to the length, so going right at the end is harmless.
            if (control) MoveCaret(WordEdge(true), shift);
            else MoveCaret(shift || from == to ? caret_ + 1 : to, shift);
            return true;
        case KeyCode::Home: MoveCaret(0, shift); return true;
        case KeyCode::End: MoveCaret(length, shift); return true;
        case KeyCode::A:
            if (control) SelectAll();
            return true;
        case KeyCode::C:
            // Hidden text never goes to the clipboard from here.
            if (control && HasSelectedText() && !Hidden()) Clipboard::SetText(SelectedText());
            return true;
        case KeyCode::X:
            // A read-only field can be copied from but not cut.
            if (control && HasSelectedText() && !Hidden() && !readOnly) {
                Clipboard::SetText(SelectedText());
                Erase(false);  // takes the selection
            }
            return true;
        case KeyCode::V:
            // Pasted text passes the same checks as typed text.
            if (control) Insert(Clipboard::GetText());
            return true;
        case KeyCode::Escape: CancelEdit(); return true;
        case KeyCode::Enter:
            // Only this line type breaks the line on Enter; the others submit.
            if (lineType_ == LineType::MultiLineNewline) Insert("\n");
            else Submit();
            return true;
        case KeyCode::Tab: return false;  // moves to the next control
        case KeyCode::Up:
        // A single-line field gives these back so that they can move the selection.
        case KeyCode::Down: return multiLine();
        default:
            // Letters and the like arrive as text as well; the key press itself belongs to the field.
            return true;
    }
}

}  // namespace qx::platform
