/*
 * Moves text between the editor's input field and the system's file dialogs. The field holds the
 * working text: Open and OpenFile overwrite it, and Save reads it back through Text(). The path
 * beside it is used just for the name the save dialog receives.
 */
#include "component/software/TextEditor.h"

#include "component/software/File.h"
#include "component/software/os/OpenDialog.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/SaveDialog.h"
#include "platform/ui/InputField.h"

namespace qx::component::software {

using namespace qx::platform;

void TextEditor::Open(const std::string& content) {
    App::Open(content);
    if (InputField* field = input.get()) field->SetText(content);
    filePath = std::string(kUntitled) + FileName();
}

std::string TextEditor::Text() const {
    const InputField* field = input.get();
    return field ? field->text() : std::string();
}

void TextEditor::OpenFile() {
    os::OperatingSystem* os = system.get();
    if (!os) return;
    // The answer may come after this window is gone, so the callback tests the Ref before touching
    // the editor.
    Ref<TextEditor> self(this);
    os->SelectFile(os::OpenDialog::kAnyKind, [self](std::shared_ptr<File> file) {
        if (!self || !file) return;
        if (InputField* field = self->input.get()) field->SetText(file->content);
        self->filePath = file->path;
    });
}

void TextEditor::Save() {
    os::OperatingSystem* os = system.get();
    os::SaveDialog* dialog = os ? os->SaveDialog() : nullptr;
    if (!dialog) return;
    std::vector<std::string> kinds;
    if (!FileName().empty()) kinds.push_back(FileName());
    // An editor whose own kind is already ".tmn" lists it once, not twice.
    if (FileName() != kScriptKind) kinds.emplace_back(kScriptKind);
    dialog->ShowDialog(File::NameWithoutExtension(filePath), Text(), std::move(kinds));
}

}  // namespace qx::component::software
