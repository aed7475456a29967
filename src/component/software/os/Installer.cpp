/*
 * Runs the installation through three screens: a welcome, a choice of drive and a progress bar.
 * Information fills the choice, Install starts the timed sequence, and FinishInstall does all the
 * writing at its end. Row numbers are one less than drive indexes throughout, because drive 0 is
 * the medium the installer runs from. The selection is read again at the end, not stored when the
 * installation starts.
 */
#include "component/software/os/Installer.h"

#include "component/Motherboard.h"
#include "component/Storage.h"
#include "component/software/File.h"
#include "component/software/os/AppRegistry.h"
#include "component/software/os/FileManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "save/Conversion.h"
#include "ui/ListView.h"

namespace qx::component::software::os {

using namespace qx::platform;

void Installer::Information() {
    ui::ListView* list = storageListView.get();
    if (list) {
        list->Clear();
        const auto& drives = AllStorage();
        for (std::size_t i = 1; i < drives.size(); ++i) {
            // Row i - 1 stands for drive i, so every drive gets a row.
            const Storage* drive = drives[i].get();
            list->Add({drive ? Format("{0:X8} {1}", drive->Id(), save_management::Conversion::Size(drive->capacity)) : "-", nullptr});
        }
        selectionChanged_ = list->SelectedIndexChanged.Subscribe([this](int index) { StorageListView_SelectedIndexChanged(index); });
    }
    // Called once by hand so that the button is right before the first selection event arrives.
    StorageListView_SelectedIndexChanged(list ? list->SelectedIndex() : -1);
    if (welcome) welcome->SetActive(false);
    if (information) information->SetActive(true);
    // From here on each drive listed now counts as in use, so pulling one, the target included,
    // faults the installer and powers the board off.
    TakeResource();
}

bool Installer::CanInstallOn(int index) const {
    const auto& drives = AllStorage();
    // Row 0 gives drive 1. Without the index test, -1 would give target 0, the installer medium
    // itself. The size test is strict: at a minimum of 60000 a drive of exactly 60000 is refused.
    const std::size_t target = static_cast<std::size_t>(index) + 1;
    return index >= 0 && target < drives.size() && drives[target] && minimumSpace < drives[target]->capacity;
}

void Installer::StorageListView_SelectedIndexChanged(int index) {
    if (Button* next = informationNextButton.get()) next->SetInteractable(CanInstallOn(index));
}

void Installer::Install() {
    // The flag is never reset, so a second click cannot start another sequence beside the first.
    if (installing_ || !storageListView || !CanInstallOn(storageListView->SelectedIndex())) return;
    installing_ = true;
    if (information) information->SetActive(false);
    if (installation) installation->SetActive(true);
    StartSequence(InstallAnimation());
}

Sequence Installer::InstallAnimation() {
    float t = 0;
    while (t < 1) {
        // Progress follows frame time: a frame of 0.05 s adds 0.0025, so about 400 such frames
        // fill the bar. The last step may pass 1 slightly.
        t += Time::deltaTime() / kInstallSeconds;
        if (Slider* progress = installProgress.get()) progress->SetValue(t);
        co_await NextFrame();
    }
    FinishInstall();
}

void Installer::FinishInstall() {
    Motherboard* board = Board();
    const int selected = storageListView ? storageListView->SelectedIndex() : -1;
    const int target = selected + 1;
    Storage* drive = selected >= 0 ? FileManager().Drive(target) : nullptr;
    if (!board || !drive) {
        // The drive went while the installation ran: unplugging it faulted the installer already.
        Log::Warning("the installer lost its target drive");
        return;
    }
    // Erasing comes first so that old files take no room, and the boot file goes in before the
    // apps so that they cannot use up its space.
    drive->files.clear();
    FileManager().Create(target, std::make_shared<File>("System/boot.bin", "qxos", true, minimumSpace));
    for (const Template* app : preinstalledApps) {
        if (!app) continue;
        std::optional<AppInfo> info = AppInfo::Of(*app);
        if (!info) continue;
        // A program file that no longer fits is left out.
        FileManager().Create(target, std::make_shared<File>(info->appName + ".exe", "", false, info->size));
    }
    // Replaces the whole saved order, so the firmware prefers this drive to the medium, which the
    // order no longer names. It must be set before the restart below, which destroys this system.
    board->BiosSettings.order = {drive->Id()};
    board->PowerOff(true);
}

void Installer::PowerClicked() {
    if (Motherboard* board = Board()) board->PowerOff(false);
}

void Installer::Fault() {
    if (Motherboard* board = Board()) board->PowerOff(false);
}

}  // namespace qx::component::software::os
