#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace qx::platform

namespace qx::content {

// The in-game computer's systems as templates, each on one screen-sized rectangle that the board
// hands to its linked screen: "Systems/Bios" (the firmware), "Systems/Installer" and
// "Systems/OperatingSystem". Registering also registers the "Apps" folder.
void RegisterSystemScreens();

// Pieces the screens share.
namespace system_screen {

constexpr platform::Vector2 kSize{1024, 768};  // canvas units of a computer's screen

// A detached screen root: kSize on its own; on a screen, it fills it, laid out on at least kSize
// canvas units (ScreenFit).
std::unique_ptr<platform::GameObject> MakeRoot(const std::string& name);
// A child on the interface layer with a rectangle.
platform::GameObject& Child(platform::GameObject& parent, const std::string& name);
// A stretched full-size picture of one colour.
platform::Image& Backdrop(platform::GameObject& parent, platform::Color color);
// A label whose authored text is a translation key.
platform::Text& Label(platform::GameObject& parent, const std::string& key, int size, platform::Color color);

}  // namespace system_screen

std::unique_ptr<platform::GameObject> BuildBiosScreen();
std::unique_ptr<platform::GameObject> BuildInstallerScreen();
std::unique_ptr<platform::GameObject> BuildDesktopScreen();
void RegisterTextEditorWindow();

}  // namespace qx::content
