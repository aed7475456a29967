#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace qx::platform {
class Button;
class GameObject;
class Text;
}  // namespace qx::platform
namespace qx::component::software::os {
class OperatingSystem;
}

// The pieces the operating system's screen is built from (BuildDesktopScreen puts them together).
namespace qx::content::desktop_screen {

// The label follows the language: its authored text is a translation key.
platform::Text& Translated(platform::Text& text);
// The same for a button's caption.
platform::Button& Translated(platform::Button& button);

// The start-up screen and the log-in screen, wired to the system.
void BuildStartup(platform::GameObject& root, component::software::os::OperatingSystem& os);
void BuildLogin(platform::GameObject& root, component::software::os::OperatingSystem& os);

// The shared dialogs, each hidden, under parent: message box, open and save dialogs, device
// picker and progress bar.
void BuildDialogs(platform::GameObject& parent, component::software::os::OperatingSystem& os);
// The print dialog, made afresh for each print.
std::unique_ptr<platform::GameObject> BuildPrintService();
// A row of the dialogs' lists (a ListViewElement).
std::unique_ptr<platform::GameObject> BuildListRow();

}  // namespace qx::content::desktop_screen
