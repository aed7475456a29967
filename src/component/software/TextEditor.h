#pragma once

#include <string>

#include "component/software/App.h"

namespace qx::platform {
class InputField;
}

namespace qx::component::software {

// Shows and edits a text. Nothing is written without the save dialog, which always makes a new
// file: of the editor's own kind, or a terminal script.
class TextEditor : public App {
public:
    static constexpr const char* kUntitled = "Untitled";
    static constexpr const char* kScriptKind = ".tmn";

    platform::Ref<platform::InputField> input;  // multi-line
    std::string filePath;                       // names the text when it is saved

    // The opened file's content; its own name is not passed on, so it is saved as "Untitled".
    void Open(const std::string& content) override;
    // The open dialog for every visible file of the boot drive; the chosen one's text replaces
    // this one.
    void OpenFile();
    // The save dialog with the name, the text and the two kinds.
    void Save();

    std::string Text() const;
};

}  // namespace qx::component::software
