#pragma once

#include <string>

namespace qx::platform {
class Button;
class GameObject;
class Text;
}  // namespace qx::platform

namespace qx::content {

// The windows of the system's own tools in the "Apps" folder: the terminal, the disk manager, the
// app downloader, the file manager, and the benchmark, overclock and system information apps.
// Call before AppWindows::Register.
void RegisterToolWindows();

void RegisterTerminalWindow();
void RegisterDiskManagerWindow();
void RegisterDownloaderWindow();
void RegisterFileManagerWindow();
void RegisterBenchmarkWindow();
void RegisterOverclockWindow();
void RegisterInfoWindow();

namespace tool_window {

// The label's authored text is a translation key; it follows the language.
platform::Text& Translated(platform::Text& text);
// The same for a button's label.
platform::Button& Translated(platform::Button& button);
// A child with a rectangle on the interface layer.
platform::GameObject& Child(platform::GameObject& parent, const std::string& name);

}  // namespace tool_window

}  // namespace qx::content
