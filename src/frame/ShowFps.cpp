/*
 * Shows or removes the frame-time overlay and keeps a settings toggle tied to it. No pointer or
 * flag is kept: whether the overlay exists is found by looking up its object name, so the state is
 * right again when the settings page is rebuilt in another scene.
 */
#include "frame/ShowFps.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Toggle.h"

namespace qx::frame {

using namespace qx::platform;

bool ShowFps::Showing() { return GameObject::FindByName(kOverlayName) != nullptr; }

void ShowFps::ShowFpsDisplay(bool show) {
    GameObject* overlay = GameObject::FindByName(kOverlayName);
    if (!show) {
        if (overlay) {
            // Gone from the scene at once, so that showing it again in the same frame makes a new one.
            overlay->SetActive(false);
            Destroy(overlay);
        }
        return;
    }
    if (overlay) return;
    const Template* t = Resources::Load(kOverlayName);
    if (!t) {
        Log::Warning("no resource 'Analysis' for the frame-time overlay");
        return;
    }
    GameObject* made = Instantiate(*t);
    if (!made) return;
    // Showing and later calls search by this name, so the new object must carry it whatever the
    // template calls it.
    made->SetName(kOverlayName);
    made->engine().scenes().DontDestroyOnLoad(*made);
}

void ShowFps::Start() {
    if (!toggle) toggle = GetComponent<Toggle>();
    if (!toggle) return;
    // The toggle takes the present state silently and before subscribing, so opening the page
    // neither makes nor removes the overlay.
    toggle->SetIsOnWithoutNotify(Showing());
    changed_ = toggle->onValueChanged.Subscribe([](bool on) { ShowFpsDisplay(on); });
}

}  // namespace qx::frame
