/*
 * Shows the drives and the files of one of them, and edits the drive's own list. Rows and files
 * are matched by position: selectedFile indexes both fileBlocks and the drive's files. Choosing a
 * drive leads through SelectStorage to RefreshItem, which rebuilds the rows and ends with nothing
 * selected. Paste and Delete change which files are listed and so rebuild the rows, while hiding
 * and renaming change the shared record in place and repaint just its row, which keeps the
 * selection.
 */
#include "component/software/FileManager.h"

#include "component/Storage.h"
#include "component/software/File.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace qx::component::software {

using namespace qx::platform;
using component::Storage;

namespace {

void Enable(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->SetInteractable(on);
}

}  // namespace

// Both tests are exact and the extension starts at the last dot: "Tool.exe" is protected,
// "Tool.exe.txt" is not.
bool FileManager::Protected(const File& file) { return file.Extension() == ".exe" || file.path == "System/boot.bin"; }

void FileManager::Start() {
    App::Start();
    os::OperatingSystem* os = system.get();
    if (!os) return;
    // Paired with ReleaseResource in Close.
    os->TakeResource();
    Transform* parent = storageParent ? storageParent.get() : &transform();
    // The click listeners hold a Ref and test it before use instead of capturing a bare this,
    // since a row's button does not keep the app alive.
    Ref<FileManager> self(this);
    const auto& drives = os->AllStorage();
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const Storage* drive = drives[i].get();
        if (!drive) continue;
        // Locked drives stay out of sight; the boot drive was opened at log-in.
        if (i != 0 && !drive->password.empty()) continue;
        GameObject* row = engine().Instantiate(storageTemplate, parent);
        if (!row) continue;
        // The number shown is the drive's position in AllStorage, the same one the listener passes
        // to SelectStorage. Skipped drives leave gaps: with drive 1 locked, the rows read 0 and 2.
        if (Text* text = row->GetComponentInChildren<Text>(true)) text->SetText(std::to_string(i) + ". " + drive->storageName);
        if (Button* button = row->GetComponentInChildren<Button>(true)) {
            const int index = static_cast<int>(i);
            button->onClick.AddListener([self, index] {
                if (self) self->SelectStorage(index);
            });
        }
    }
    // There is nothing to paste until Cut or Copy has noted a source.
    Enable(pasteButton, false);
    if (GameObject* field = fileNameInput ? &fileNameInput->gameObject() : nullptr) field->SetActive(false);
    SelectStorage(0);
}

void FileManager::SelectStorage(int index) {
    const os::OperatingSystem* os = system.get();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (!os || index < 0 || static_cast<std::size_t>(index) >= os->AllStorage().size()) return;
    selectedStorage = os->AllStorage()[static_cast<std::size_t>(index)];
    RefreshItem();
}

void FileManager::RefreshItem() {
    if (Transform* parent = fileParent.get()) {
        // A row may be the very button whose click rebuilt the list: it leaves the screen now and
        // is freed at the end of the frame.
        for (std::size_t i = parent->childCount(); i-- > 0;) {
            GameObject& row = parent->GetChild(i)->gameObject();
            row.SetActive(false);
            Destroy(&row);
        }
    }
    fileBlocks.clear();
    // The selection belongs to the old rows.
    selectedFile = -1;
    if (Storage* drive = selectedStorage.get()) {
        Transform* parent = fileParent ? fileParent.get() : &transform();
        Ref<FileManager> self(this);
        for (std::size_t i = 0; i < drive->files.size(); ++i) {
            const File* file = drive->files[i].get();
            GameObject* row = engine().Instantiate(fileTemplate, parent);
            FileBlock block;
            if (row) {
                block.block = row->GetComponent<Image>();
                block.text = row->GetComponentInChildren<Text>(true);
                if (Button* button = row->GetComponentInChildren<Button>(true)) {
                    const int index = static_cast<int>(i);
                    button->onClick.AddListener([self, index] {
                        if (self) self->SelectFile(index);
                    });
                }
            }
            if (Text* text = block.text.get(); text && file) {
                text->SetText(file->path);
                text->SetColor(file->hidden ? kHiddenColor : kVisibleColor);
            }
            // Added even when the row could not be made or the file is null, so that fileBlocks[i]
            // always belongs to files[i]. SelectFile and the renaming and hiding code index
            // fileBlocks with selectedFile and rely on this; whatever adds or removes files here
            // must call RefreshItem afterwards.
            fileBlocks.push_back(std::move(block));
        }
    }
    // The selection was just reset to -1, so this call finds no file; it is made to grey out the
    // buttons and the hidden toggle.
    SelectFile(-1);
}

std::shared_ptr<File> FileManager::GetSelectedFile() const {
    const Storage* drive = selectedStorage.get();
    // Checked against the list as it is now, because the drive's list is shared and may have
    // become shorter since the row was clicked.
    if (!drive || selectedFile < 0 || static_cast<std::size_t>(selectedFile) >= drive->files.size()) return nullptr;
    return drive->files[static_cast<std::size_t>(selectedFile)];
}

void FileManager::SetActions(bool on) {
    Enable(cutButton, on);
    Enable(copyButton, on);
    Enable(renameButton, on);
    Enable(deleteButton, on);
}

void FileManager::SelectFile(int index) {
    // A second click on the selected row clears the selection: with 2 selected, SelectFile(2)
    // gives -1 and SelectFile(3) gives 3.
    selectedFile = index == selectedFile ? -1 : index;
    for (const FileBlock& row : fileBlocks) {
        // Every row turns transparent first, so at most one is highlighted afterwards.
        if (Image* image = row.block.get()) image->SetColor(Color(0, 0, 0, 0));
    }
    const std::shared_ptr<File> file = GetSelectedFile();
    if (!file) {
        selectedFile = -1;
        SetActions(false);
        if (Toggle* toggle = hiddenToggle.get()) toggle->SetInteractable(false);
        return;
    }
    if (Image* image = fileBlocks[static_cast<std::size_t>(selectedFile)].block.get()) image->SetColor(selectedColor);
    SetActions(!Protected(*file));
    if (Toggle* toggle = hiddenToggle.get()) {
        toggle->SetInteractable(true);
        // Set without notifying, because showing the file's state is not a change made by the
        // user.
        toggle->SetIsOnWithoutNotify(file->hidden);
    }
}

void FileManager::OnValueChangedHidden(bool hidden) {
    const std::shared_ptr<File> file = GetSelectedFile();
    if (!file) return;
    // This is the drive's own record, so everyone else holding the file sees the new flag too.
    file->hidden = hidden;
    if (Text* text = fileBlocks[static_cast<std::size_t>(selectedFile)].text.get()) text->SetColor(hidden ? kHiddenColor : kVisibleColor);
}

void FileManager::Cut() {
    if (!GetSelectedFile()) return;
    // Only the place is noted. The file stays on its drive and in the list until Paste moves it.
    sourceStorage = selectedStorage;
    sourceFileIndex = selectedFile;
    copy = false;
    Enable(pasteButton, true);
}

void FileManager::Copy() {
    if (!GetSelectedFile()) return;
    sourceStorage = selectedStorage;
    sourceFileIndex = selectedFile;
    copy = true;
    Enable(pasteButton, true);
}

void FileManager::Paste() {
    Storage* source = sourceStorage.get();
    Storage* target = selectedStorage.get();
    // The index is tested again because the source list may have changed since Cut or Copy.
    if (!source || !target || sourceFileIndex < 0 || static_cast<std::size_t>(sourceFileIndex) >= source->files.size()) return;
    const std::shared_ptr<File> file = source->files[static_cast<std::size_t>(sourceFileIndex)];
    if (!file) return;
    if (copy) {
        // A new record, so the copy and its source can later be changed independently. The paste
        // button stays on, and the same copy can be pasted repeatedly.
        target->AddFile(std::make_shared<File>(file->path, file->content, file->hidden, file->size));
    } else {
        // Added before it is taken out, so a drive without room keeps the file where it was.
        if (target->AddFile(file)) source->files.erase(source->files.begin() + sourceFileIndex);
        // A cut serves one paste: once the file is erased, the same index would name the file
        // after it.
        Enable(pasteButton, false);
    }
    RefreshItem();
}

void FileManager::Rename() {
    const std::shared_ptr<File> file = GetSelectedFile();
    InputField* field = fileNameInput.get();
    if (!file || !field || Protected(*file)) return;
    extension = file->Extension();
    renaming_ = true;
    field->gameObject().SetActive(true);
    field->SetTextWithoutNotify(file->NameWithoutExtension());
    field->ActivateInputField();
}

void FileManager::ApplyRename() {
    // The field ends its edit when the window closes too: that is no new name.
    if (closing_ || !renaming_) return;
    // Cleared before the field is hidden, so that if hiding it ends the edit once more, that call
    // returns at once.
    renaming_ = false;
    InputField* field = fileNameInput.get();
    if (!field) return;
    field->gameObject().SetActive(false);
    const std::shared_ptr<File> file = GetSelectedFile();
    Storage* drive = selectedStorage.get();
    // Leaving the name as it was builds the file's own path, which ContainsFile finds, so nothing
    // happens.
    const std::string path = field->text() + extension;
    // An empty name would leave a file nothing can name again.
    if (!file || !drive || Protected(*file) || path.empty() || drive->ContainsFile(path)) return;
    file->path = path;
    if (Text* text = fileBlocks[static_cast<std::size_t>(selectedFile)].text.get()) text->SetText(path);
}

void FileManager::Delete() {
    const std::shared_ptr<File> file = GetSelectedFile();
    Storage* drive = selectedStorage.get();
    if (!file || !drive || Protected(*file)) return;
    // Erased by position rather than by path, so it is the selected record that goes even if
    // another file has the same path.
    drive->files.erase(drive->files.begin() + selectedFile);
    RefreshItem();
}

void FileManager::Close() {
    // Set before anything is torn down, so that an edit ended by the closing window does not reach
    // the file.
    closing_ = true;
    if (os::OperatingSystem* os = system.get()) os->ReleaseResource();
    App::Close();
}

}  // namespace qx::component::software
