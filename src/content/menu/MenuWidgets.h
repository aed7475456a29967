#pragma once

#include <memory>
#include <string>

#include "content/ui/UiBuilder.h"

namespace qx::platform {
class Animator;
class AudioClip;
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace qx::platform
namespace qx::frame {
class MainMenu;
class MenuManager;
}  // namespace qx::frame
namespace qx::ui {
class ConfirmationDialog;
class MessageBox;
}  // namespace qx::ui

namespace qx::content::menu {

// What the pages of the menus are built with: the look, the canvas they sit on, the menu stack
// they join, and the scene's message box and yes/no dialog.
struct MenuContext {
    const UiBuilder& ui;
    platform::GameObject& canvas;
    frame::MenuManager& menus;
    ui::MessageBox* messageBox = nullptr;
    ui::ConfirmationDialog* confirmation = nullptr;
    frame::MainMenu* mainMenu = nullptr;
};

// A child with a RectTransform on the parent's layer.
platform::GameObject& AddChild(platform::GameObject& parent, const std::string& name);

// Left out of its parent's layout group: placed by its own anchors.
void IgnoreLayout(platform::GameObject& go);

// Every label below is authored in English and translated as it shows (its text is the key).
platform::Text& Localized(platform::Text& text);
// The label of a button or toggle, translated.
void LocalizeLabel(platform::Component& control);

// A page of the menu stack: stretched over the canvas, hidden until shown (the first page
// added is the root and shows at once).
platform::GameObject& AddPage(MenuContext& context, const std::string& name);
// The page's frame: a back button and a heading at the top, and the column below it, which is returned.
platform::GameObject& AddPageFrame(MenuContext& context, platform::GameObject& page, const std::string& heading);

platform::Button& AddMenuButton(const UiBuilder& ui, platform::GameObject& parent, const std::string& label,
                                ButtonRole role = ButtonRole::Secondary);
// A button that shows the menu of that name.
platform::Button& AddNavigateButton(const UiBuilder& ui, platform::GameObject& parent, const std::string& label,
                                    const std::string& menuName, ButtonRole role = ButtonRole::Secondary);
platform::Toggle& AddMenuToggle(const UiBuilder& ui, platform::GameObject& parent, const std::string& label, bool on = false);
platform::Text& AddMenuLabel(const UiBuilder& ui, platform::GameObject& parent, const std::string& text,
                             TextRole role = TextRole::Body);

// An animator that shows `panel` while its bool "Open" is set: what the message box and the
// confirmation dialog drive.
platform::Animator& AddOpenAnimator(platform::GameObject& host, platform::GameObject& panel);

// The menus' yes/no dialog and message box, each a modal frame over a scrim on the canvas.
ui::ConfirmationDialog& AddConfirmationDialog(const UiBuilder& ui, platform::GameObject& canvas, const std::string& title,
                                              const std::string& message, const std::string& name = "Confirmation");
ui::MessageBox& AddMessageBox(const UiBuilder& ui, platform::GameObject& canvas);

}  // namespace qx::content::menu
