#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "component/software/os/ComputerSystem.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class GameObject;
class Transform;
}  // namespace qx::platform

namespace qx::component::software::os {

// A bootable drive as the firmware lists it.
struct BootPosition {
    std::int32_t id = 0;   // the drive's item id
    int storage = 0;       // its index among the board's ready drives
    std::string type;      // the content of its boot file: "qxos", "qxos_ins", or anything else
};

// The firmware: the system every start of a board begins with. It types its start-up text, and
// two seconds later looks for a boot file on the board's drives in the saved boot order and hands
// the board over to the installer or the operating system found there. When the user asked for it
// (the power button during those two seconds), or when nothing can be booted, it shows its
// settings screen instead, where the boot order is rearranged and saved with the board.
class Bios : public ComputerSystem {
public:
    static constexpr const char* kTemplate = "Systems/Bios";
    static constexpr const char* bootFile = "System/boot.bin";
    static constexpr float kBootDelay = 2.0f;  // s of start-up screen before the boot decision

    const platform::Template* osTemplate = nullptr;         // started for "qxos"
    const platform::Template* installerTemplate = nullptr;  // started for "qxos_ins"
    platform::Ref<platform::GameObject> startup;  // start-up screen, shown at first
    platform::Ref<platform::GameObject> utility;  // settings screen, hidden at first
    platform::Template selectionTemplate{"BootRow", nullptr};  // one row of the boot order: a button with a label
    platform::Ref<platform::Transform> selectionParent;
    bool enterBios = false;
    int selectedStorage = 0;  // index in bootTypes
    std::vector<BootPosition> bootTypes;
    platform::Color selectionColor = platform::Color::white();  // unselected rows' text, from the row template

    void BootOperatingSystem();
    // The bootable drives, most preferred first by the saved order; drives the order does not
    // name come after all that it does.
    std::vector<BootPosition> FindBootFile() const;
    void EnterBiosSettings();
    void Refresh();
    void MoveUp();
    void MoveDown();
    void SaveAndExit();
    void Exit();

    void PowerClicked() override;
    void Fault() override;
    std::string_view SystemName() const override { return "Bios"; }

    // A row's text: "1. 0000002A qxos". The type comes from a drive, so it is cut to one short
    // line of plain text.
    static std::string RowText(int index, const BootPosition& position);

protected:
    void BootSystem() override;
};

}  // namespace qx::component::software::os
