/*
 * Renders at a chosen fraction of the window's native size and remembers the choice. Set does the
 * work from one static record shared by the whole program; SetResolution adds storing the value,
 * and RestoreSetting applies a stored value without writing it again. Awake ties the page's
 * toggles to SetResolution.
 */
#include "frame/ResolutionSetting.h"

#include <cmath>

#include "platform/render/Screen.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Toggle.h"

namespace qx::frame {

using namespace qx::platform;

namespace {

struct Native {
    int width = 0, height = 0;
    int setWidth = 0;  // the render width last asked for: anything else means the window changed
};
Native& N() {
    static Native native;
    return native;
}

}  // namespace

int ResolutionSetting::nativeWidth() { return N().width; }
int ResolutionSetting::nativeHeight() { return N().height; }
void ResolutionSetting::ResetForTesting() { N() = Native{}; }

void ResolutionSetting::Set(float value) {
    Native& n = N();
    // A window can change size on a desktop: measure it again rather than scale a stale size.
    if (n.width == 0 || Screen::width() != n.setWidth) {
        // Dividing by the current scale undoes a scaling already in force: a width of 960 at scale
        // 0.5 gives a native 1920. A scale of zero or below counts as 1.
        const float scale = Screen::resolutionScale() > 0 ? Screen::resolutionScale() : 1.0f;
        n.width = static_cast<int>(std::lround(static_cast<float>(Screen::width()) / scale));
        n.height = static_cast<int>(std::lround(static_cast<float>(Screen::height()) / scale));
    }
    const int width = static_cast<int>(static_cast<float>(n.width) * value);
    const int height = static_cast<int>(static_cast<float>(n.height) * value);
    Screen::SetResolution(width, height, true);
    // The width is read back from the screen rather than taken from the request, so a size the
    // platform adjusted is not mistaken for a resize on the next call.
    n.setWidth = Screen::width();
}

void ResolutionSetting::SetResolution(float value) {
    Set(value);
    SettingsStore::SetFloat("TargetResolution", value);
}

void ResolutionSetting::RestoreSetting() {
    if (SettingsStore::HasKey("TargetResolution")) Set(SettingsStore::GetFloat("TargetResolution", 1.0f));
}

void ResolutionSetting::Awake() {
    const float stored = SettingsStore::GetFloat("TargetResolution", 1.0f);
    for (const Container& entry : scales) {
        Toggle* toggle = entry.toggle.get();
        if (!toggle) continue;
        // The listener captures a copy, so it does not depend on the entry staying in the vector.
        const float scale = entry.scale;
        toggle->onValueChanged.AddListener([scale](bool on) {
            if (on) SetResolution(scale);
        });
        // Ticked silently, so opening the page does not set the resolution again.
        if (scale == stored) toggle->SetIsOnWithoutNotify(true);
    }
}

}  // namespace qx::frame
