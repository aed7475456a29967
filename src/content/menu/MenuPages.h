#pragma once

#include <memory>

#include "content/menu/MenuWidgets.h"

namespace qx::save_management {
class FileInformation;
class FileMenu;
}  // namespace qx::save_management

namespace qx::content::menu {

// The pages of the main menu scene, each added to the context's menu stack in this order.
void AddMainPage(MenuContext& context);
save_management::FileMenu& AddFilesPage(MenuContext& context);
void AddFileInformationPage(MenuContext& context, save_management::FileMenu& files);
void AddFileOverviewPage(MenuContext& context);
void AddNewRoomPage(MenuContext& context);
void AddExamplesPage(MenuContext& context);
void AddLoadingPage(MenuContext& context);
void AddSettingsPage(MenuContext& context);
void AddLanguagePage(MenuContext& context);
void AddAboutPage(MenuContext& context);
void AddAchievementsPage(MenuContext& context);

// The pause menu for a room's heads-up canvas (the template "Menus/Pause").
std::unique_ptr<platform::GameObject> MakePauseMenu();

}  // namespace qx::content::menu
