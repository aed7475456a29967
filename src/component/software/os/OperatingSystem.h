#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "component/software/os/AppRegistry.h"
#include "component/software/os/ComputerSystem.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class GameObject;
class Transform;
struct Sprite;
}  // namespace qx::platform
namespace qx::component::software {
class App;
class File;
class FileIcon;
}  // namespace qx::component::software

namespace qx::component::software::os {

// The in-game operating system, started by the firmware from a drive whose boot file holds
// "qxos". Its own files live on drive 0 (the boot drive): one program file per installed app
// ("Terminal.exe") and the system's hidden records. The desktop shows one icon per file of that
// drive, in the drive's order; tapping one opens the file in the installed app registered for
// it. One app runs at a time, in a window over the desktop, with its entries in the system's
// menu bar.
class OperatingSystem : public ComputerSystem {
public:
    static constexpr const char* kTemplate = "Systems/OperatingSystem";
    static constexpr const char* userFilePath = "System/user";

    // The screen template's parts.
    std::shared_ptr<platform::Sprite> unknownFileSprite;  // icon of files no installed app claims
    platform::Ref<platform::GameObject> desktop;
    platform::Template fileIconTemplate{"FileIcon", nullptr};
    platform::Ref<platform::Transform> iconParent;
    platform::Ref<platform::Transform> appParent;
    platform::Template menuBarItem{"MenuBarItem", nullptr};  // a button with an "Icon" image and a "Text" label
    platform::Ref<platform::GameObject> menuBar;
    platform::Ref<platform::GameObject> errorScreen;  // shown on a fault, when the template has one

    // Run-time state.
    bool busy = false;     // the power button is ignored
    bool error = false;    // the system has faulted
    bool running = false;  // up, from the start until StopProcess
    platform::Ref<software::App> runningApp;
    AppRegistry apps;      // appTemplates and installedApps
    std::map<std::string, platform::Ref<software::FileIcon>, std::less<>> fileIcons;

    bool Ready() const { return ready_; }

    // Apps.
    // Writes the program file onto the boot drive and, only when it fitted, lists the app.
    bool InstallApp(const AppInfo& app);
    void AddApp(const std::string& name) { apps.AddApp(name); }
    void UninstallApp(std::string_view softwareName);
    bool IsAppInstalled(std::string_view name) const { return apps.IsAppInstalled(name); }
    bool IsAppInstalled(std::string_view name, const AppInfo*& app) const;
    // Starts the app registered for the file; false when none is, or an app already runs.
    bool OpenFile(const std::shared_ptr<software::File>& file);
    void ShowMenuBar(software::App& app);
    // While an app has the focus the desktop's icons are hidden.
    void FocusApp(bool focus);
    void ResetAppState();

    // Desktop and files.
    void LoadFilesFromDisk();
    void RefreshDesktopIcon();
    void AddFileIcon(const std::shared_ptr<software::File>& file);
    std::shared_ptr<platform::Sprite> GetFileSprite(std::string_view fileName) const;

    // Ends the session: the running app closes and the desktop stops taking input.
    void StopProcess();

    void PowerClicked() override;
    void Fault() override;
    std::string_view SystemName() const override { return "OperatingSystem"; }

protected:
    void BootSystem() override;
    // Shows the desktop and takes input.
    void Desktop();

private:
    platform::Subscription appClosed_;
    bool ready_ = false;
};

}  // namespace qx::component::software::os
