/*
 * Registers the windows of the system's tools in one call and gives window builders shared helpers
 * for translated labels and child objects.
 */
#include "content/apps/ToolWindows.h"

#include "content/os/SystemScreens.h"
#include "frame/LocalizationText.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;

void RegisterToolWindows() {
    RegisterTerminalWindow();
    RegisterDiskManagerWindow();
    RegisterDownloaderWindow();
    RegisterFileManagerWindow();
    RegisterBenchmarkWindow();
    RegisterOverclockWindow();
    RegisterInfoWindow();
}

namespace tool_window {

// Each call adds a component to the label's own object, so call this once per label.
Text& Translated(Text& text) {
    text.gameObject().AddComponent<frame::LocalizationText>().text = &text;
    return text;
}

Button& Translated(Button& button) {
    // The true argument takes in inactive children, so a hidden label is translated too.
    for (Text* t : button.gameObject().GetComponentsInChildren<Text>(true)) Translated(*t);
    return button;
}

GameObject& Child(GameObject& parent, const std::string& name) { return system_screen::Child(parent, name); }

}  // namespace tool_window

}  // namespace qx::content
