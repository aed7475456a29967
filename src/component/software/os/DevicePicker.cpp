/*
 * Offers the installed devices of one kind and hands the connected choice to a callback.
 * PickDevice stores the request and fills `devices` and the list view in the same order, so a row
 * number is also an index into `devices`. Select or Cancel then ends the request and hides the
 * picker.
 */
#include "component/software/os/DevicePicker.h"

#include "component/Device.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "ui/ListView.h"

namespace qx::component::software::os {

using namespace qx::platform;
using frame::Localization;

void DevicePicker::Bind() {
    // Subscribes once, however often the picker is opened; without a list view it tries again at
    // the next opening.
    if (selectionChanged_.active() || !listView) return;
    selectionChanged_ = listView->SelectedIndexChanged.Subscribe([this](int index) {
        if (Button* button = selectButton.get()) button->SetInteractable(index >= 0);
    });
}

void DevicePicker::PickDevice(OperatingSystem& system, std::function<void(component::Device&)> picked, std::int32_t kind) {
    Bind();
    callback = std::move(picked);
    os = &system;
    type = kind;
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    if (GameObject* none = noFound.get()) none->SetActive(false);
    if (ui::ListView* list = listView.get()) list->Clear();
    // The list was just cleared, so the button stays off until a selection event reports a row.
    if (Button* button = selectButton.get()) button->SetInteractable(false);
    devices.clear();
    for (DeviceDetail& device : system.ListInstalledDevices()) {
        if (device.type == kind) devices.push_back(std::move(device));
    }
    if (devices.empty()) {
        if (GameObject* none = noFound.get()) none->SetActive(true);
        return;
    }
    if (ui::ListView* list = listView.get()) {
        for (const DeviceDetail& device : devices) list->Add({device.name, nullptr});
    }
}

void DevicePicker::Select() {
    const int index = listView ? listView->SelectedIndex() : -1;
    OperatingSystem* system = os.get();
    gameObject().SetActive(false);
    // The callback is taken out and cleared before it is called, so a receiver that opens the
    // picker again can store a new one without losing it.
    auto picked = std::move(callback);
    callback = nullptr;
    // With no system or no valid row the request ends silently, the picker already hidden.
    if (!system || index < 0 || index >= static_cast<int>(devices.size())) return;
    component::Device* device = system->ConnectDevice<component::Device>(devices[static_cast<std::size_t>(index)].id);
    // The stored type only chose the rows; the connected device's own type decides. An unreachable
    // device and one of the wrong kind get the same message.
    if (device && device->DeviceType() == type) {
        if (picked) picked(*device);
    } else {
        system->ShowMessageBox(Localization::GetText("Error"), Localization::GetText("Unable to connect to device"));
    }
}

void DevicePicker::Cancel() {
    callback = nullptr;
    gameObject().SetActive(false);
}

}  // namespace qx::component::software::os
