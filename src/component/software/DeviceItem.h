#pragma once

#include <memory>
#include <string>

#include "component/software/os/WirelessDeviceList.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace qx::platform

namespace qx::component::software {

// One row of the device manager: a device's icon, name and state, with the buttons that pair it,
// rename it and unpair it. A paired row offers rename and remove; an unpaired one offers connect.
class DeviceItem : public platform::Component {
public:
    platform::Ref<platform::Image> iconImage;
    platform::Ref<platform::Text> nameText, statusText;
    platform::Ref<platform::Button> connectButton, renameButton, removeButton;
    os::DeviceDetail detail;
    bool connected = false;

    void SetIcon(const std::shared_ptr<platform::Sprite>& icon);
    void SetName(const std::string& name);
    void SetStatus(const std::string& status);
    // The rename button's click (null without one).
    platform::Event<>* OnRenameClick();
    bool Connected() const { return connected; }
    void SetConnected(bool value);

    void Refresh(const os::DeviceDetail& fresh);
    void Connect() { SetConnected(true); }
    void Disconnect() { SetConnected(false); }

    // Wires the connect and remove buttons (once, after the row's parts are set).
    void Bind();

private:
    bool bound_ = false;
};

}  // namespace qx::component::software
