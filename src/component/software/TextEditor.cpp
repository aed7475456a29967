#include "component/software/TextEditor.h"

#include "platform/ui/InputField.h"

namespace qx::component::software {

void TextEditor::Open(const std::string& content) {
    App::Open(content);
    if (platform::InputField* field = input.get()) field->SetText(content);
}

}  // namespace qx::component::software
