#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "component/software/os/ComputerSystem.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Button;
class GameObject;
class Slider;
class Template;
}  // namespace qx::platform
namespace qx::ui {
class ListView;
}

namespace qx::component::software::os {

// The system that runs from an installer medium (a drive whose boot file holds "qxos_ins", which
// the firmware starts as drive 0). It offers the board's other drives, shows a 20-second
// installation and then makes the chosen drive the system drive: erased, given the operating
// system's boot file and the preinstalled apps' program files, put first in the boot order; the
// board restarts into it. Nothing is written before the installation has run to its end.
class Installer : public ComputerSystem {
public:
    static constexpr const char* kTemplate = "Systems/Installer";
    static constexpr float kInstallSeconds = 20.0f;

    platform::Ref<platform::GameObject> welcome;       // first screen; its button calls Information
    platform::Ref<platform::GameObject> information;   // the drive choice
    platform::Ref<platform::GameObject> installation;  // the progress
    platform::Ref<ui::ListView> storageListView;       // one row per candidate drive
    platform::Ref<platform::Button> informationNextButton;
    platform::Ref<platform::Slider> installProgress;   // 0 to 1
    std::int32_t minimumSpace = 60000;                 // a target must hold more; also the boot file's size
    std::vector<const platform::Template*> preinstalledApps;

    void Information();
    // Whether row `index` of the drive choice stands for a drive larger than minimumSpace.
    bool CanInstallOn(int index) const;
    void StorageListView_SelectedIndexChanged(int index);
    void Install();
    void FinishInstall();

    void PowerClicked() override;
    void Fault() override;
    std::string_view SystemName() const override { return "Installer"; }

protected:
    void BootSystem() override {}
    platform::Sequence InstallAnimation();

private:
    platform::Subscription selectionChanged_;
    bool installing_ = false;
};

}  // namespace qx::component::software::os
