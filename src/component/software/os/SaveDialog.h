#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class InputField;
class Text;
}  // namespace qx::platform

namespace qx::component::software::os {

class OperatingSystem;

// The system's save dialog: a name field and a choice among the kinds the caller offers, saving
// a new file on the boot drive. A name that is taken gets a number ("Untitled (1).pic"); a file
// that does not fit is dropped without a word.
class SaveDialog : public platform::Component {
public:
    platform::Ref<platform::InputField> fileNameInput;
    platform::Ref<OperatingSystem> system;
    platform::Ref<platform::Text> extensionText;
    std::string content;
    std::vector<std::string> extensions;
    int index = 0;  // the chosen extension

    // fileName is the suggested name ("Untitled", or the open file's name without extension);
    // extensions holds at least one kind, with its dot.
    void ShowDialog(const std::string& fileName, std::string content, std::vector<std::string> extensions);
    void NextExtension();
    void Save();
    void Cancel();

    const std::string& Extension() const;

private:
    void ShowExtension();
};

}  // namespace qx::component::software::os
