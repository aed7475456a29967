#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "save/FileMenu.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace qx::platform
namespace qx::online {
class GalleryUpload;
}
namespace qx::ui {
class ConfirmationDialog;
class MessageBox;
}  // namespace qx::ui

namespace qx::save_management {

// A save slot's information page: rename, delete, export or share the file.
class FileInformation : public platform::Component {
public:
    platform::Ref<platform::InputField> nameInput;
    platform::Ref<platform::Button> applyButton;
    platform::Ref<platform::AudioSource> source;
    std::shared_ptr<platform::AudioClip> warningSound;
    platform::Ref<platform::Text> playtimeText;
    platform::Ref<platform::Text> fileLocationText;
    platform::Ref<platform::GameObject> sign;
    platform::Ref<platform::Text> signNameText;
    platform::Ref<ui::MessageBox> messageBox;
    platform::Ref<FileMenu> fileMenu;
    platform::Ref<platform::GameObject> exportButton;
    platform::Ref<ui::ConfirmationDialog> deleteConfirmationDialog;
    platform::Ref<platform::GameObject> upload;          // shown only when there is an uploader
    platform::Ref<online::GalleryUpload> uploader;
    std::shared_ptr<FileMenu::Load> load;
    std::string oldName;
    platform::Ref<frame::MenuManager> menuManager;
    platform::Ref<platform::Image> picture;  // the room's picture, when the page has one

    void Show(std::shared_ptr<FileMenu::Load> shown);
    void OnValueChangedName(const std::string& name);
    // Renames the room (not the file) and goes back; does nothing for a name the apply button refuses.
    void ApplyEdit();
    void AskDeleteMessage();
    void Delete();
    void Export();
    void Upload();

    // "Playing Time" + ":\n" + minutes ("0.##") + " min".
    static std::string PlaytimeText(float seconds);
    static bool CanApply(const std::string& name, const std::string& oldName) { return !name.empty() && name != oldName; }

    void Awake() override;
    void Start() override;

private:
    void Say(const std::string& text);
    platform::Subscription nameChanged_;
};

}  // namespace qx::save_management
