/*
 * Fills the page for one save slot and carries out the player's actions on it. Show comes first:
 * it sets the Load, shared with the file menu's list, and the old name that a new one is compared
 * with. Edits go into the loader's header and its file, then the file menu brings the slot up to
 * date. Callbacks that may run later hold a Ref to the page and do nothing once it is gone.
 */
#include "save/FileInformation.h"

#include "frame/Localization.h"
#include "frame/MenuManager.h"
#include "online/AccountManager.h"
#include "online/GalleryUpload.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/MediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "save/DataLoader.h"
#include "ui/ConfirmationDialog.h"
#include "ui/MessageBox.h"

namespace qx::save_management {

using namespace qx::platform;
using frame::Localization;

// 90 seconds give "1.5 min" under the translated label.
std::string FileInformation::PlaytimeText(float seconds) {
    return Localization::GetText("Playing Time") + ":\n" + Format("{0:0.##}", seconds / 60.0f) + " min";
}

void FileInformation::Awake() {
    // The handler captures this, so its subscription is held in a member of the same component.
    if (nameInput) nameChanged_ = nameInput->onValueChanged.Subscribe([this](const std::string& name) { OnValueChangedName(name); });
}

void FileInformation::Start() {
    // A manager assigned beforehand is kept; the search through the parents is only the fallback.
    if (!menuManager) menuManager = GetComponentInParent<frame::MenuManager>();
    if (exportButton) exportButton->SetActive(MediaPicker::Current().CanExport());
    if (upload) upload->SetActive(static_cast<bool>(uploader));
}

void FileInformation::Say(const std::string& text) {
    if (messageBox) messageBox->Show(text);
    else Log::Warning(text);
}

void FileInformation::Show(std::shared_ptr<FileMenu::Load> shown) {
    load = std::move(shown);
    if (!load || !load->loader || !load->loader->GameData) return;
    const GameData& header = *load->loader->GameData;
    oldName = header.roomName;
    // Set without notifying, so OnValueChangedName does not run; the apply button is switched off
    // directly instead, since the name still equals the old one.
    if (nameInput) nameInput->SetTextWithoutNotify(header.roomName);
    if (applyButton) applyButton->SetInteractable(false);
    if (sign) sign->SetActive(!header.sign.empty());
    if (signNameText && !header.sign.empty()) signNameText->SetText(header.sign);
    if (playtimeText) playtimeText->SetText(PlaytimeText(header.playtime));
    if (fileLocationText) fileLocationText->SetText(FileSystem::FileName(load->loader->Path));
    if (picture) {
        // The slot read the picture already: the page shows the same one, or the same placeholder.
        GameObject* slot = load->graphic.get();
        // The child count is checked before GetChild, and a slot that is gone or has no image
        // leaves the page's picture as it is.
        Image* slotPicture = slot && slot->childCount() > FileMenu::kPicture ? slot->GetChild(FileMenu::kPicture)->GetComponent<Image>() : nullptr;
        if (slotPicture) {
            picture->SetTexture(slotPicture->texture());
            picture->SetColor(slotPicture->color());
        }
    }
}

void FileInformation::OnValueChangedName(const std::string& name) {
    if (applyButton) applyButton->SetInteractable(CanApply(name, oldName));
}

void FileInformation::ApplyEdit() {
    if (!load || !load->loader || !load->loader->GameData || !nameInput) return;
    const std::string name = nameInput->text();
    // Checked again here, so a call that does not come from the apply button obeys the same rule.
    if (!CanApply(name, oldName)) return;
    GameData& header = *load->loader->GameData;
    const std::string before = header.roomName;
    // WriteToFile takes the name from this header, so it has to change before the write and be put
    // back if the write throws.
    header.roomName = name;
    try {
        load->loader->WriteToFile();
    } catch (const std::exception& e) {
        // The file keeps its old name, and so does the list.
        header.roomName = before;
        Say(Localization::GetText("Failed to save file!") + "\n" + e.what());
        return;
    }
    // The saved name is now the one to compare with. RefreshLoadButton reads it from the same
    // header, so the slot shows what was written.
    oldName = name;
    if (fileMenu) fileMenu->RefreshLoadButton(*load);
    if (menuManager) menuManager->Back();
}

void FileInformation::AskDeleteMessage() {
    if (!deleteConfirmationDialog) return;
    // The dialog answers later, when the page may have been destroyed; a captured this could then
    // dangle.
    Ref<FileInformation> self(this);
    deleteConfirmationDialog->Show([self] {
        if (FileInformation* page = self.get()) page->Delete();
    });
    if (source && warningSound) source->PlayOneShot(warningSound);
}

void FileInformation::Delete() {
    if (menuManager) menuManager->Back();
    if (fileMenu && load) fileMenu->DeleteLoadButton(load);
    // Dropped last: DeleteLoadButton takes the pointer by reference and still needs the Load's
    // slot and path.
    load.reset();
}

void FileInformation::Export() {
    if (!load || !load->loader) return;
    Ref<FileInformation> self(this);
    // The return value tells whether the export could start; the callback reports its end. An
    // empty destination is passed over without a message.
    const bool handed = MediaPicker::Current().ExportFile(load->loader->Path, [self](const std::string& destination) {
        FileInformation* page = self.get();
        if (page && !destination.empty()) page->Say(Format(Localization::GetText("Exported to {0}"), destination));
    });
    if (!handed) Say(Localization::GetText("No permission to open the file."));
}

void FileInformation::Upload() {
    if (!load || !load->loader) return;
    // The account manager asks the player to log in when nobody is.
    online::AccountManager* account = online::AccountManager::Instance();
    // With no manager instance there is no object to ask, so the static check decides.
    const bool ready = account ? account->Ready() : online::AccountManager::IsReady();
    if (!ready || !uploader) return;
    uploader->Show(*load->loader);
}

}  // namespace qx::save_management
