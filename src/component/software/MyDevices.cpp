/*
 * Keeps a list of device rows in step with what the operating system reports. Opening fills the
 * list with the installed devices as connected rows, then starts a timed search that drops the
 * unconnected rows and merges in the discovered devices. Renaming takes two calls, one that
 * remembers the row and shows the input field and one that applies the text. Closing saves the
 * details of the connected rows, so the rows are the working state in between.
 */
#include "component/software/MyDevices.h"

#include "component/Device.h"
#include "component/software/DeviceItem.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"

namespace qx::component::software {

using namespace qx::platform;
using frame::Localization;

void MyDevices::Open(const std::string& content) {
    App::Open(content);
    if (os::OperatingSystem* os = system.get()) {
        for (const os::DeviceDetail& detail : os->ListInstalledDevices()) AddToList(detail, "-", true);
    }
    RefreshDevice();
}

// Returns null, and leaves no stray object behind, when the template gives no row or one without a
// DeviceItem. Bind comes before the calls that fill the row.
DeviceItem* MyDevices::AddToList(const os::DeviceDetail& detail, const std::string& status, bool connected) {
    GameObject* row = engine().Instantiate(deviceItemTemplate, deviceItemParent ? deviceItemParent.get() : &transform());
    DeviceItem* item = row ? row->GetComponent<DeviceItem>() : nullptr;
    if (!item) {
        if (row) Destroy(row);
        return nullptr;
    }
    item->Bind();
    item->SetIcon(GetDeviceIcon(detail.type));
    item->Refresh(detail);
    item->SetStatus(status);
    item->SetConnected(connected);
    if (Event<>* rename = item->OnRenameClick()) {
        Ref<MyDevices> self(this);
        Ref<DeviceItem> target(item);
        // A later search may destroy this row, so both references are checked at the click.
        rename->AddListener([self, target] {
            if (self && target) self->RenameDevice(*target);
        });
    }
    selections.emplace_back(item);
    return item;
}

std::shared_ptr<Sprite> MyDevices::GetDeviceIcon(std::int32_t type) const {
    for (const DeviceIcon& entry : deviceIcons) {
        if (entry.type == type) return entry.icon;
    }
    return unknownDeviceIcon;
}

void MyDevices::RefreshDevice() {
    if (search_) return;
    search_ = StartSequence(Search());
}

// After the wait it runs without another pause, so the raw row pointers it collects stay valid.
// With connected rows A and B, an unconnected C, and B and D discovered, C is destroyed, B becomes
// ready, D is added and A goes offline.
Sequence MyDevices::Search() {
    if (GameObject* panel = loading.get()) panel->SetActive(true);
    co_await Wait(kSearchSeconds);
    if (GameObject* panel = loading.get()) panel->SetActive(false);

    // Walks backwards so that erasing an entry doesn't shift those still to be visited. Entries
    // whose row no longer exists are erased too.
    for (std::size_t i = selections.size(); i-- > 0;) {
        DeviceItem* row = selections[i].get();
        if (row && row->Connected()) continue;
        if (row) Destroy(&row->gameObject());
        selections.erase(selections.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<DeviceItem*> offline;
    for (const Ref<DeviceItem>& row : selections) {
        if (row) offline.push_back(row.get());
    }
    os::OperatingSystem* os = system.get();
    if (!os) co_return;
    const std::string ready = Localization::GetText("Ready");
    for (const os::DeviceDetail& detail : os->DiscoverDevices()) {
        DeviceItem* found = nullptr;
        for (const Ref<DeviceItem>& row : selections) {
            // An id alone doesn't identify a device; the type must match as well.
            if (row && row->detail.id == detail.id && row->detail.type == detail.type) {
                found = row.get();
                break;
            }
        }
        if (found) {
            found->Refresh(detail);
            found->SetStatus(ready);
            std::erase(offline, found);
        } else {
            AddToList(detail, ready, false);
        }
    }
    const std::string gone = Localization::GetText("Offline");
    for (DeviceItem* row : offline) row->SetStatus(gone);
}

void MyDevices::RenameDevice(DeviceItem& row) {
    selected = &row;
    if (InputField* input = deviceNameInput.get()) {
        input->gameObject().SetActive(true);
        input->SetTextWithoutNotify(row.detail.name);
        input->ActivateInputField();
    }
}

// Clears selected before anything can fail, so a second call without a new RenameDevice changes
// nothing. The name goes to the device and also into the row's detail, which is what Close saves.
void MyDevices::ApplyRename() {
    InputField* input = deviceNameInput.get();
    if (!input) return;
    input->gameObject().SetActive(false);
    DeviceItem* row = selected.get();
    selected = nullptr;
    const std::string name = input->text();
    // An emptied field is a change of mind: the device keeps its name.
    if (!row || name.empty()) return;
    os::OperatingSystem* os = system.get();
    if (!os) return;
    component::Device* device = os->ConnectDevice<component::Device>(row->detail.id);
    if (!device || device->DeviceType() != row->detail.type) {
        os->ShowMessageBox(Localization::GetText("Error"), Localization::GetText("Unable to connect to device"));
        return;
    }
    device->customName = name;
    row->detail.name = name;
    row->SetName(name);
}

void MyDevices::Close() {
    // The search is stopped first so that it can't resume and alter the rows during closing.
    search_.Stop();
    if (os::OperatingSystem* os = system.get()) {
        std::vector<os::DeviceDetail> paired;
        for (const Ref<DeviceItem>& row : selections) {
            if (row && row->Connected()) paired.push_back(row->detail);
        }
        os::WirelessDeviceList(*os).Save(paired);
    }
    App::Close();
}

}  // namespace qx::component::software
