/*
 * Ties the frame-rate toggles to the screen's cap and the stored setting. Awake connects each
 * toggle to SetFps, hides those the screen can't reach and marks the stored one.
 */
#include "frame/FpsSetting.h"

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Toggle.h"

namespace qx::frame {

using namespace qx::platform;

void FpsSetting::SetFps(int targetFps) {
    Screen::SetTargetFrameRate(targetFps);
    SettingsStore::SetInt("TargetFps", targetFps);
}

void FpsSetting::RestoreSetting() { Screen::SetTargetFrameRate(SettingsStore::GetInt("TargetFps", kDefaultFps)); }

void FpsSetting::Awake() {
    const int refreshRate = Screen::currentResolution().refreshRate;
    const int stored = SettingsStore::GetInt("TargetFps", kDefaultFps);
    for (const Fps& entry : settings) {
        Toggle* toggle = entry.button.get();
        if (!toggle) continue;
        const int fps = entry.fps;
        // The cap is captured by value, since the listener outlives the loop. Toggles going off
        // are ignored, so a switch between two stores just the new cap.
        toggle->onValueChanged.AddListener([fps](bool on) {
            if (on) SetFps(fps);
        });
        // On a 60 Hz screen this hides 90 and 120.
        if (fps > refreshRate) toggle->gameObject().SetActive(false);
        if (fps == stored) toggle->SetIsOnWithoutNotify(true);
    }
}

}  // namespace qx::frame
