#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/Motherboard.h"
#include "component/software/os/AppRegistry.h"
#include "component/software/os/ComputerSystem.h"
#include "component/software/os/WirelessDeviceList.h"
#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Animator;
class AudioClip;
class GameObject;
class Image;
class InputField;
class Text;
class Texture2D;
class Transform;
struct Sprite;
}  // namespace qx::platform
namespace qx::component::software {
class App;
class File;
class FileIcon;
}  // namespace qx::component::software

namespace qx::component::software::os {

class DevicePicker;
class MessageBox;
class OpenDialog;
class ProgressBar;
class ReorderableGrid;
class SaveDialog;
struct ReorderEvent;

// The in-game operating system, started by the firmware from a drive whose boot file holds
// "qxos". Its own files live on drive 0 (the boot drive): one program file per installed app
// ("Terminal.exe") and the system's hidden records ("System/user", "System/devices"). It starts
// up for a time that depends on the drives' speed, shows the log-in screen (asking for the boot
// drive's password when it has one), then the desktop with one icon per file of the boot drive,
// in the drive's order, which the player changes by dragging. Tapping an icon opens the file in
// the installed app registered for it; one app runs at a time, in a window over the desktop,
// with its entries in the menu bar. Apps use the system's dialogs, message box, progress bar and
// the paired wireless devices.
//
// Nothing of it outlives the board's power: whatever lasts is on the drive at once.
class OperatingSystem : public ComputerSystem {
public:
    static constexpr const char* kTemplate = "Systems/OperatingSystem";
    static constexpr const char* userFilePath = "System/user";
    static constexpr float kStartupWork = 10000.0f;  // start-up seconds × the drives' total score
    static constexpr float kLoginWait = 1.0f;        // s on the log-in screen without a password
    static constexpr float kMinShutdown = 2.0f, kMaxShutdown = 5.0f;  // s

    // The user record, stored as JSON in "System/user" (keys in this order).
    struct User {
        std::string userPicturePath;  // a ".pic" on the boot drive; empty for the default picture
        std::string userName = "User";
        std::int32_t background = 0;  // index into texDesktop, or -1 for the picture at bgPath
        std::string bgPath;

        std::string ToJson() const;
        // Text that is not a JSON object gives the default record; a member that is missing or of
        // the wrong type keeps its default. Never throws: the file is outside data.
        static User FromJson(std::string_view text);
        friend bool operator==(const User&, const User&) = default;
    };

    // --- The screen template's parts ---------------------------------------------------------
    platform::Ref<platform::Animator> animator;  // triggers "Enter", "Exit", "Error"
    std::vector<std::shared_ptr<platform::Texture2D>> texDesktop;  // built-in backgrounds
    std::shared_ptr<platform::AudioClip> shutdownSound, errorSound, alertSound, loginFailSound;
    std::shared_ptr<platform::Texture2D> defaultUserPicture;
    platform::Ref<platform::GameObject> startup, user, loading, password;
    platform::Ref<platform::Image> userPicture;
    platform::Ref<platform::Text> userText;
    platform::Ref<platform::InputField> passwordInput;  // its confirm button calls Login
    platform::Ref<platform::Animator> passwordAnimator;  // trigger "Wrong"
    std::shared_ptr<platform::Sprite> unknownFileSprite;
    platform::Ref<platform::GameObject> desktop;  // takes input only while up and logged in
    platform::Template fileIconTemplate{"FileIcon", nullptr};
    platform::Ref<platform::Transform> iconParent;  // a ReorderableGrid
    platform::Ref<platform::Transform> appParent;
    platform::Ref<software::os::ProgressBar> progressBar;
    platform::Ref<MessageBox> messageBox;
    platform::Ref<OpenDialog> fileDialog;
    platform::Ref<software::os::SaveDialog> saveDialog;
    platform::Ref<software::os::DevicePicker> devicePicker;
    platform::Template printServiceTemplate{"PrintService", nullptr};
    platform::Ref<platform::Transform> popup;  // parent of print dialogs
    platform::Ref<platform::GameObject> errorScreen;  // what "Error" shows
    platform::Template menuBarItem{"MenuBarItem", nullptr};  // a button with an image (and a label)
    platform::Ref<platform::GameObject> menuBar;

    // --- Run-time state ----------------------------------------------------------------------
    bool busy = false;     // the power button is ignored (start-up, shut-down)
    bool error = false;    // the system has faulted
    bool running = false;  // up, from the start until StopProcess
    platform::Ref<software::App> runningApp;
    std::int32_t storageScore = 0;  // the drives' total score, taken at start
    platform::Ref<platform::Image> background;  // the desktop's background, taken at start
    AppRegistry apps;      // appTemplates and installedApps
    std::map<std::string, platform::Ref<software::FileIcon>, std::less<>> fileIcons;
    User userData;

    // From the moment the desktop shows until StopProcess; other computers' terminals act on
    // this system only then.
    bool Ready() const { return ready_; }
    // The board's item id.
    std::int32_t SystemId() const;

    // Start-up and shut-down lengths for a total drive score, in seconds.
    static float StartupSeconds(std::int32_t storageScore);
    static float ShutdownSeconds(std::int32_t storageScore);

    // --- Log-in, shut-down, fault ------------------------------------------------------------
    // Shows the desktop when passwordInput holds the boot drive's password exactly; otherwise
    // shakes the field ("Wrong") and plays loginFailSound. Tries are unlimited.
    void Login();
    void PowerClicked() override;
    // Once only: stops everything, the running app included, and shows the error screen until the
    // power button switches the board off.
    void Fault() override;
    // Ends the session: the running app closes and the desktop stops taking input.
    void StopProcess();
    std::string_view SystemName() const override { return "OperatingSystem"; }

    // --- The user record (each change is written at once) ------------------------------------
    const std::string& UserName() const { return userData.userName; }
    void SetUserName(const std::string& name);
    const std::string& UserPicturePath() const { return userData.userPicturePath; }
    void SetUserPicturePath(const std::string& path);
    // The picture in the ".pic" file at the user picture path, or defaultUserPicture when there is
    // none or it does not read.
    std::shared_ptr<platform::Texture2D> UserPicture() const;
    // A built-in background. An index outside texDesktop changes nothing.
    void UpdateBackground(int index);
    // A ".pic" file's content as background; text that is not Base64 changes nothing.
    void UpdateBackground(const std::string& path, std::string_view data);
    void SaveUserData();

    // --- Apps --------------------------------------------------------------------------------
    // Writes the program file onto the boot drive and, only when it fitted, lists the app.
    bool InstallApp(const AppInfo& app);
    void AddApp(const std::string& name) { apps.AddApp(name); }
    void UninstallApp(std::string_view softwareName);
    bool IsAppInstalled(std::string_view name) const { return apps.IsAppInstalled(name); }
    bool IsAppInstalled(std::string_view name, const AppInfo*& app) const;
    // Starts the app registered for the file; false when none is, or an app already runs.
    bool OpenFile(const std::shared_ptr<software::File>& file);
    void ShowMenuBar(software::App& app);
    // While an app has the focus the desktop's icons are hidden and cannot be dragged.
    void FocusApp(bool focus);
    void ResetAppState();

    // --- Desktop and files -------------------------------------------------------------------
    void LoadFilesFromDisk();
    void RefreshDesktopIcon();
    // A second file of a path gets no icon of its own, only an empty place.
    void AddFileIcon(const std::shared_ptr<software::File>& file);
    std::shared_ptr<platform::Sprite> GetFileSprite(std::string_view fileName) const;
    // An icon was dragged to another place: the boot drive's file list follows.
    void OnFileIconDropped(const ReorderEvent& event);
    // The open dialog for files of that extension ("*" for all).
    void SelectFile(const std::string& extension, std::function<void(std::shared_ptr<software::File>)> callback);
    // A print dialog for the picture, over everything else.
    void PrintPicture(std::shared_ptr<platform::Texture2D> picture);
    void ShowMessageBox(const std::string& title, const std::string& message);
    software::os::ProgressBar* ProgressBar() const { return progressBar.get(); }
    software::os::SaveDialog* SaveDialog() const { return saveDialog.get(); }
    software::os::DevicePicker* DevicePicker() const { return devicePicker.get(); }

    // --- Wireless devices --------------------------------------------------------------------
    // Every device within the board's wireless range, in the board's order.
    std::vector<DeviceDetail> DiscoverDevices() const;
    // The paired devices ("System/devices"); empty when there is no such file.
    std::vector<DeviceDetail> ListInstalledDevices();
    // The component T of the item with that id, when it is within wireless range.
    template <class T>
    T* ConnectDevice(std::int32_t id) const {
        component::Motherboard* board = Board();
        return board ? board->ConnectDevice<T>(id) : nullptr;
    }

    // The boot drive's lock password ("" when it has none).
    std::string BootPassword() const;

    void OnDestroy() override;

protected:
    void BootSystem() override;
    // Shows the desktop and takes input.
    void Desktop();

private:
    platform::Sequence BootSequence();
    platform::Sequence ShutdownSequence();
    platform::Sequence RefreshAtEndOfFrame();
    void Play(const std::shared_ptr<platform::AudioClip>& clip) const;
    void ReadUserData();
    void ShowUser();
    // The background as the record says; anything that does not read leaves it as it is.
    void ShowBackground();
    void SetDesktopInput(bool on);
    ReorderableGrid* IconGrid() const;

    platform::Subscription appClosed_;
    platform::Subscription iconDropped_;
    bool ready_ = false;
    bool awaitingPassword_ = false;  // the log-in screen asks for the password
};

}  // namespace qx::component::software::os
