#pragma once

#include <string>

#include "component/software/App.h"

namespace qx::platform {
class InputField;
}

namespace qx::component::software {

// Shows and edits a text file's content.
class TextEditor : public App {
public:
    platform::Ref<platform::InputField> input;  // multi-line
    std::string filePath;                       // names the text when it is saved

    void Open(const std::string& content) override;
};

}  // namespace qx::component::software
