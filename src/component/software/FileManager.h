#pragma once

#include <memory>
#include <string>
#include <vector>

#include "component/software/App.h"
#include "platform/core/Math.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Button;
class Image;
class InputField;
class Text;
class Toggle;
class Transform;
}  // namespace qx::platform
namespace qx::component {
class Storage;
}

namespace qx::component::software {

class File;

// One file row of the file manager: its background and its text.
struct FileBlock {
    platform::Ref<platform::Image> block;
    platform::Ref<platform::Text> text;
};

// The file-manager app (not the system's file façade, os::FileManager): lists the computer's
// unlocked drives and the files of the chosen one, and cuts, copies, pastes, renames, deletes and
// hides them, straight on the drives' lists. While it is open every drive is in use.
//
// The clipboard names a drive and a position in its list, not a file: a paste takes whatever is
// at that position then.
class FileManager : public App {
public:
    static constexpr platform::Color kHiddenColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr platform::Color kVisibleColor{0, 0, 0, 1};

    platform::Template storageTemplate{"StorageRow", nullptr};  // a button with a text
    platform::Template fileTemplate{"FileRow", nullptr};        // a button on an image, with a text
    platform::Ref<platform::Transform> storageParent, fileParent;
    platform::Ref<platform::InputField> fileNameInput;  // hidden except while renaming
    platform::Ref<platform::Button> cutButton, copyButton, pasteButton, renameButton, deleteButton;
    platform::Ref<platform::Toggle> hiddenToggle;
    platform::Color selectedColor{0.8f, 0.88f, 1, 1};
    bool copy = false;
    int sourceFileIndex = -1;
    platform::Ref<component::Storage> sourceStorage;
    int selectedFile = -1;
    platform::Ref<component::Storage> selectedStorage;
    std::vector<FileBlock> fileBlocks;
    std::string extension;

    void Start() override;
    void SelectStorage(int index);
    void RefreshItem();
    void SelectFile(int index);
    // The selected file of the shown drive, or null.
    std::shared_ptr<File> GetSelectedFile() const;
    void OnValueChangedHidden(bool hidden);
    void Cut();
    void Copy();
    void Paste();
    void Rename();
    void ApplyRename();
    void Delete();
    void Close() override;

    // Program files and the boot file keep their place and name.
    static bool Protected(const File& file);

private:
    void SetActions(bool on);
    bool closing_ = false;
    bool renaming_ = false;
};

}  // namespace qx::component::software
