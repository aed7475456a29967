#include "component/software/os/OperatingSystem.h"

#include "component/Motherboard.h"
#include "component/software/App.h"
#include "component/software/File.h"
#include "component/software/FileIcon.h"
#include "component/software/os/FileManager.h"
#include "component/Storage.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qx::component::software::os {

using namespace qx::platform;

namespace {

void SetInput(GameObject* target, bool on) {
    if (!target) return;
    CanvasGroup* group = target->GetComponent<CanvasGroup>();
    if (!group) group = &target->AddComponent<CanvasGroup>();
    group->SetInteractable(on);
    group->SetBlocksRaycasts(on);
}

}  // namespace

void OperatingSystem::BootSystem() {
    apps.LoadTemplates();
    running = true;
    LoadFilesFromDisk();
    Desktop();
}

void OperatingSystem::Desktop() {
    SetInput(desktop.get(), true);
    ready_ = true;
}

void OperatingSystem::StopProcess() {
    if (!running) return;
    running = false;
    ready_ = false;
    if (software::App* app = runningApp.get()) app->Close();
    SetInput(desktop.get(), false);
}

void OperatingSystem::PowerClicked() {
    if (error) {
        if (Motherboard* board = Board()) board->PowerOff(false);
        return;
    }
    if (busy) return;
    busy = true;
    StopProcess();
    if (Motherboard* board = Board()) board->PowerOff(false);
}

void OperatingSystem::Fault() {
    if (error) return;
    error = true;
    StopProcess();
    StopAllSequences();
    CancelInvoke();
    if (GameObject* screen = errorScreen.get()) screen->SetActive(true);
}

bool OperatingSystem::InstallApp(const AppInfo& app) {
    auto program = std::make_shared<software::File>(app.appName + ".exe", "", false, app.size);
    if (!FileManager().Create(0, program)) return false;
    AddApp(app.appName);
    return true;
}

void OperatingSystem::UninstallApp(std::string_view softwareName) {
    FileManager().Delete(0, std::string(softwareName) + ".exe");
    apps.RemoveApp(softwareName);
}

bool OperatingSystem::IsAppInstalled(std::string_view name, const AppInfo*& app) const {
    app = nullptr;
    if (!apps.IsAppInstalled(name)) return false;
    app = apps.Find(name);
    return true;
}

bool OperatingSystem::OpenFile(const std::shared_ptr<software::File>& file) {
    if (!file) return false;
    AppRegistry::Match match = apps.ForFile(file->path);
    if (!match || !match.app->window) return false;
    if (runningApp) return false;  // one app at a time
    Transform* parent = appParent ? appParent.get() : &transform();
    GameObject* window = engine().Instantiate(*match.app->window, parent);
    software::App* app = window ? window->GetComponent<software::App>() : nullptr;
    if (!app) {
        if (window) Destroy(window);
        return false;
    }
    app->Init(*this);
    appClosed_ = app->AppClosed.Subscribe([this] { ResetAppState(); });
    runningApp = app;
    app->Open(file->content);
    FocusApp(true);
    return true;
}

void OperatingSystem::ShowMenuBar(software::App& app) {
    if (app.MenuBar.empty()) return;
    GameObject* bar = menuBar.get();
    if (!bar) return;
    ClearChildren(bar->transform());
    for (const software::MenuItem& item : app.MenuBar) {
        GameObject* entry = engine().Instantiate(menuBarItem, &bar->transform());
        if (!entry) continue;
        // The item's template: a button with an "Icon" image and a "Text" label.
        if (GameObject* icon = entry->Find("Icon")) {
            if (Image* image = icon->GetComponent<Image>(); image && item.icon) image->SetSprite(item.icon);
            icon->SetActive(item.icon != nullptr);
        }
        if (GameObject* label = entry->Find("Text")) {
            if (Text* text = label->GetComponent<Text>()) text->SetText(item.name);
            label->SetActive(!item.name.empty());
        }
        if (Button* button = entry->GetComponentInChildren<Button>(true)) {
            auto action = item.onClick;
            button->onClick.AddListener([action] {
                if (action) action();
            });
        }
    }
    bar->SetActive(true);
}

void OperatingSystem::FocusApp(bool focus) {
    if (Transform* icons = iconParent.get()) icons->gameObject().SetActive(!focus);
}

void OperatingSystem::ResetAppState() {
    runningApp = nullptr;
    appClosed_ = {};
    FocusApp(false);
    if (menuBar) menuBar->SetActive(false);
    RefreshDesktopIcon();
}

void OperatingSystem::LoadFilesFromDisk() {
    apps.installedApps.clear();
    if (Storage* boot = FileManager().Drive(0)) {
        for (const auto& file : boot->files) {
            if (file && file->Extension() == ".exe") AddApp(file->NameWithoutExtension());
        }
    }
    RefreshDesktopIcon();
}

void OperatingSystem::RefreshDesktopIcon() {
    fileIcons.clear();
    Transform* parent = iconParent.get();
    if (!parent) return;
    ClearChildren(*parent);
    Storage* boot = FileManager().Drive(0);
    if (!boot) return;
    // A copy: opening an icon's file may change the list while the icons are made.
    const FileList files = boot->files;
    for (const auto& file : files) {
        if (file) AddFileIcon(file);
    }
}

void OperatingSystem::AddFileIcon(const std::shared_ptr<software::File>& file) {
    if (fileIcons.contains(file->path)) {
        Log::Warning(file->path + " has been added to the list!");
        return;
    }
    Transform* parent = iconParent.get();
    GameObject* go = parent ? engine().Instantiate(fileIconTemplate, parent) : nullptr;
    software::FileIcon* icon = go ? go->GetComponent<software::FileIcon>() : nullptr;
    if (!icon) return;
    Ref<OperatingSystem> self(this);
    icon->Init(file, [self](std::shared_ptr<software::File> f) {
        if (self) self->OpenFile(f);
    });
    icon->SetSprite(GetFileSprite(file->path));
    fileIcons.emplace(file->path, icon);
}

std::shared_ptr<Sprite> OperatingSystem::GetFileSprite(std::string_view fileName) const {
    AppRegistry::Match match = apps.ForFile(fileName);
    if (!match) return unknownFileSprite;
    return match.program ? match.app->icon : match.app->fileIcon;
}

}  // namespace qx::component::software::os
