#pragma once

#include <memory>

#include "content/menu/MenuWidgets.h"

namespace qx::save_management {
class FileMenu;
}

namespace qx::content::menu {

// The online pages of the main menu: "Login", "Manage", "FileUploader" and "Gallery" (with its
// details view and report form), the scene's account manager and the account button on the
// main page; the slot list's upload goes to the uploader.
void AddOnlinePages(MenuContext& context, save_management::FileMenu& files);

// The giveaway panel of a room's pause menu, hidden until its button opens it; returns the
// button that opens it (already placed in `buttons`).
platform::Button& AddGiveawayPanel(const UiBuilder& ui, platform::GameObject& root, platform::GameObject& buttons);

}  // namespace qx::content::menu
