#include "content/Content.h"

#include "content/AnalysisOverlay.h"
#include "content/Catalogue.h"
#include "content/ItemKinds.h"
#include "content/devices/DeviceKinds.h"
#include "content/hardware/HardwareKinds.h"
#include "content/RoomScene.h"
#include "content/TutorialScene.h"
#include "content/menu/MenuScene.h"
#include "content/os/SystemScreens.h"
#include "content/shop/EconomyContent.h"
#include "content/vr/VrScene.h"

namespace qx::content {

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    // Builders of each kind register first; the catalogue then turns every model into a template.
    RegisterItemKinds();
    RegisterHardwareKinds();
    RegisterDeviceKinds();
    RegisterSystemScreens();
    Catalogue::Load();
    RegisterEconomy();
    RegisterRoomScenes();
    RegisterTutorialScene();
    RegisterAnalysisOverlay();
    RegisterMenuScene();
    RegisterVrScene();
}

}  // namespace qx::content
