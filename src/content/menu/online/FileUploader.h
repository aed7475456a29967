#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Image;
class InputField;
class Texture2D;
class Toggle;
}  // namespace qx::platform
namespace qx::frame {
class MenuManager;
}
namespace qx::ui {
class MessageBox;
}
namespace qx::save_management {
class DataLoader;
}

namespace qx::online {

class GalleryUpload;

// The upload page ("FileUploader"): its fields feed the GalleryUpload on the same object, and
// what that asks for (a message, a page, going back) reaches the menus from here.
class FileUploader : public platform::Component {
public:
    platform::Ref<platform::Image> thumbnail;
    std::shared_ptr<platform::Texture2D> defaultThumbnail;
    platform::Ref<platform::InputField> titleInput;
    platform::Ref<platform::InputField> descriptionInput;
    platform::Ref<platform::Toggle> agree;
    platform::Ref<ui::MessageBox> messageBox;
    platform::Ref<frame::MenuManager> menuManager;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<GalleryUpload> upload;

    void Show(const save_management::DataLoader& loader);
    void Upload();

    // Follows the uploader's state and requests; called once its fields are set (the page is
    // hidden until the slot page opens it, so it cannot wait for its own Awake).
    void Connect();

private:
    void Redraw();
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace qx::online
