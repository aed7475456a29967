/*
 * Keeps one device row in step with its paired state: a click on connect or remove ends in
 * SetConnected, which stores the flag and swaps the visible buttons. Bind must run after the
 * button references are filled in, because it looks them up just once.
 */
#include "component/software/DeviceItem.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

void DeviceItem::Bind() {
    // A second call would add the listeners again.
    if (bound_) return;
    bound_ = true;
    Ref<DeviceItem> self(this);
    if (Button* connect = connectButton.get()) {
        connect->onClick.AddListener([self] {
            if (self) self->Connect();
        });
    }
    if (Button* remove = removeButton.get()) {
        remove->onClick.AddListener([self] {
            if (self) self->Disconnect();
        });
    }
}

void DeviceItem::SetIcon(const std::shared_ptr<Sprite>& icon) {
    if (Image* image = iconImage.get()) image->SetSprite(icon);
}

void DeviceItem::SetName(const std::string& name) {
    if (Text* text = nameText.get()) text->SetText(name);
}

void DeviceItem::SetStatus(const std::string& status) {
    if (Text* text = statusText.get()) text->SetText(status);
}

// The caller gets the button's own event to listen to and must test for null first.
Event<>* DeviceItem::OnRenameClick() {
    Button* rename = renameButton.get();
    return rename ? &rename->onClick : nullptr;
}

// Works as the one switch for the row: connect shows when the value is false, rename and remove
// when it is true.
void DeviceItem::SetConnected(bool value) {
    connected = value;
    if (Button* connect = connectButton.get()) connect->gameObject().SetActive(!value);
    if (Button* rename = renameButton.get()) rename->gameObject().SetActive(value);
    if (Button* remove = removeButton.get()) remove->gameObject().SetActive(value);
}

void DeviceItem::Refresh(const os::DeviceDetail& fresh) {
    detail = fresh;
    SetName(detail.name);
}

}  // namespace qx::component::software
