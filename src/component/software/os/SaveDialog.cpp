/*
 * Holds a caller's data while the player picks a name and an extension, then turns it into a new
 * file. ShowDialog fills the state and NextExtension steps through the kinds; Save or Cancel ends
 * it, and both empty the content and hide the dialog.
 */
#include "component/software/os/SaveDialog.h"

#include <memory>

#include "component/software/File.h"
#include "component/software/os/FileManager.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace qx::component::software::os {

using namespace qx::platform;

const std::string& SaveDialog::Extension() const {
    static const std::string none;
    // Covers an empty list as well: the name is then saved with nothing added.
    if (index < 0 || index >= static_cast<int>(extensions.size())) return none;
    return extensions[static_cast<std::size_t>(index)];
}

void SaveDialog::ShowExtension() {
    if (Text* text = extensionText.get()) text->SetText(Extension());
}

void SaveDialog::ShowDialog(const std::string& fileName, std::string data, std::vector<std::string> kinds) {
    content = std::move(data);
    extensions = std::move(kinds);
    index = 0;
    ShowExtension();
    if (InputField* field = fileNameInput.get()) field->SetText(fileName);
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
}

void SaveDialog::NextExtension() {
    if (extensions.empty()) return;
    // Wraps round: with three kinds the index goes 0, 1, 2, 0.
    index = (index + 1) % static_cast<int>(extensions.size());
    ShowExtension();
}

void SaveDialog::Save() {
    const std::string name = fileNameInput ? fileNameInput->text() : std::string();
    if (OperatingSystem* os = system.get()) {
        os->FileManager().Create(0, std::make_shared<software::File>(name + Extension(), std::move(content), false, 0));
    }
    // Save may have moved the content out, which leaves the string unspecified; clearing makes it
    // empty in either case.
    content.clear();
    gameObject().SetActive(false);
}

void SaveDialog::Cancel() {
    content.clear();
    gameObject().SetActive(false);
}

}  // namespace qx::component::software::os
