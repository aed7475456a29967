/*
 * Assembles the main menu scene and registers it, along with the pause menu template and a
 * translator for the media picker. BuildMenuScene makes the camera and one canvas, puts
 * MenuManager and MainMenu on it, and then passes a shared MenuContext through the page builders.
 * Pages join the menu stack as they are built, so the order of those calls matters.
 * RegisterMenuScene passes on functions, not built objects.
 */
#include "content/menu/MenuScene.h"

#include "content/menu/MenuPages.h"
#include "content/menu/online/OnlinePages.h"
#include "content/sound/SoundLibrary.h"
#include "frame/Localization.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/MediaPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "save/FileMenu.h"
#include "ui/MessageBox.h"

namespace qx::content {

using namespace qx::platform;

namespace menu {

// Counts up from scene 3 and stops at the first index not registered: with 3, 4 and 6 registered
// it returns the names of 3 and 4. Entry i is therefore scene 3 + i.
std::vector<std::string> RoomLayouts() {
    std::vector<std::string> names;
    for (int index = kFirstRoomScene; SceneRegistry::Has(index); ++index) names.push_back(SceneRegistry::NameOf(index));
    return names;
}

void BuildMenuScene(Scene& scene) {
    (void)scene;  // new objects go to the scene being built
    const UiBuilder ui(UiStyle::Menu);
    const UiPalette& c = ui.theme().colors;

    GameObject* eye = GameObject::Create("Menu Camera");
    eye->SetTag("MainCamera");
    auto& camera = eye->AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = c.background;

    GameObject& canvas = *GameObject::Attach(UiBuilder::MakeCanvas(UiStyle::Menu, "Menus"));
    Image& background = AddChild(canvas, "Background").AddComponent<Image>();
    static_cast<RectTransform&>(background.transform()).Stretch();
    background.SetColor(c.background);

    canvas.AddComponent<AudioSource>();
    auto& menus = canvas.AddComponent<frame::MenuManager>();
    menus.clickSound = SoundLibrary::Get("Click");
    menus.addSoundToButtons = true;
    auto& mainMenu = canvas.AddComponent<frame::MainMenu>();
    mainMenu.menuManager = &menus;
    mainMenu.startRoomSceneIndex = kFirstRoomScene;

    // The pages first, the dialogs after them: the dialogs draw over every page.
    GameObject& pages = AddChild(canvas, "Pages");
    static_cast<RectTransform&>(pages.transform()).Stretch();
    // The context's canvas is the Pages layer, so the pages become children of that and stay below
    // the dialogs. It refers to the local ui and must not outlive this function.
    MenuContext pageContext{ui, pages, menus};
    pageContext.mainMenu = &mainMenu;
    GameObject& dialogs = AddChild(canvas, "Dialogs");
    static_cast<RectTransform&>(dialogs.transform()).Stretch();
    ui::MessageBox& box = AddMessageBox(ui, dialogs);
    mainMenu.messageBox = &box;
    pageContext.messageBox = &box;

    // Has to come first: AddPage shows the page that finds the stack empty and hides the later
    // ones.
    AddMainPage(pageContext);
    // Returns the FileMenu that the file information and online pages take, so it is built before
    // them.
    save_management::FileMenu& files = AddFilesPage(pageContext);
    AddFileInformationPage(pageContext, files);
    AddFileOverviewPage(pageContext);
    AddNewRoomPage(pageContext);
    AddExamplesPage(pageContext);
    AddLoadingPage(pageContext);
    AddSettingsPage(pageContext);
    AddLanguagePage(pageContext);
    AddAboutPage(pageContext);
    AddAchievementsPage(pageContext);
    AddOnlinePages(pageContext, files);
}

}  // namespace menu

void RegisterMenuScene() {
    SceneRegistry::Register(menu::kMenuSceneIndex, menu::kMenuSceneName, menu::BuildMenuScene);
    Resources::Register(menu::kPauseTemplate, menu::MakePauseMenu);
    MediaPicker::SetTranslator([](std::string_view key) { return frame::Localization::GetText(key); });
}

}  // namespace qx::content
