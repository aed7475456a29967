/*
 * Builds the text editor's window: one multi-line field that fills the content area, joined to a
 * TextEditor component on the window's root. The component gets a pointer to the field, and its
 * two menu entries call OpenFile and Save.
 */
#include "component/software/TextEditor.h"
#include "content/apps/AppWindows.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;

namespace {

component::software::App& BuildTextEditor(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    auto& editor = parts.root->AddComponent<component::software::TextEditor>();
    InputField& field = ui.AddInputField(*parts.content, "");
    static_cast<RectTransform&>(field.transform()).Stretch();
    // In this mode the Enter key adds a new line instead of submitting the field.
    field.SetLineType(InputField::LineType::MultiLineNewline);
    if (Text* text = field.textComponent()) {
        text->SetAlignment(TextAnchor::UpperLeft);
        text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
        // Text past the bottom edge is cut off, not drawn beyond the field.
        text->SetVerticalOverflow(VerticalWrapMode::Truncate);
        // A file's text is shown as it is written, never as markup.
        text->SetSupportRichText(false);
    }
    editor.input = &field;
    // Its menu: the open dialog and the save dialog (the labels are translation keys).
    Ref<component::software::TextEditor> self(&editor);
    // The menu entries keep the Ref and do nothing once it tests empty.
    editor.MenuBar.push_back({nullptr, "Open File", [self] {
                                  if (self) self->OpenFile();
                              }});
    editor.MenuBar.push_back({nullptr, "Save File", [self] {
                                  if (self) self->Save();
                              }});
    return editor;
}

}  // namespace

void RegisterTextEditorWindow() { AppWindows::RegisterBuilder("TextEditor", BuildTextEditor); }

}  // namespace qx::content
