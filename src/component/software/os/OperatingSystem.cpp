/*
 * Runs a computer's desktop session from start-up to power-off. BootSystem hands over to
 * BootSequence, which loads the boot drive's files, waits, and then reaches Desktop either by
 * itself or through Login. OpenFile and ResetAppState begin and end the one app window, while the
 * icons are rebuilt from the boot drive's file list. The flags busy, running, ready_,
 * awaitingPassword_ and error decide which calls act at a given moment, so their order of change
 * matters. ShutdownSequence and Fault both end the session through StopProcess.
 */
#include "component/software/os/OperatingSystem.h"

#include <algorithm>

#include "component/Device.h"
#include "component/Storage.h"
#include "component/software/App.h"
#include "component/software/File.h"
#include "component/software/FileIcon.h"
#include "component/software/os/DevicePicker.h"
#include "component/software/os/FileManager.h"
#include "component/software/os/MessageBox.h"
#include "component/software/os/OpenDialog.h"
#include "component/software/os/PrintService.h"
#include "component/software/os/ProgressBar.h"
#include "component/software/os/ReorderableGrid.h"
#include "component/software/os/SaveDialog.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/Base64.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/FormatConverter.h"

namespace qx::component::software::os {

using namespace qx::platform;
using save_management::FormatConverter;

namespace {

// Does nothing when the reference is empty, so callers need not check which parts the screen
// template has.
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

void Trigger(const Ref<Animator>& animator, std::string_view name) {
    if (Animator* a = animator.get()) a->SetTrigger(name);
}

// A ".pic" file's picture; null when the text is not Base64 or the bytes are not a picture.
std::shared_ptr<Texture2D> DecodePicture(const std::string& content) {
    // Failure comes in two forms here: bad Base64 throws, while bytes that are no picture are
    // reported through the decoded flag. Both end as null, so callers have one case to test.
    try {
        const std::vector<std::uint8_t> bytes = Base64::Decode(content, FormatConverter::kMaxPictureBytes);
        if (bytes.empty()) return nullptr;
        bool decoded = false;
        std::shared_ptr<Texture2D> tex = FormatConverter::BytesToTexture(bytes, true, &decoded);
        // The flag decides, not the pointer, which need not be null after a failed decode.
        return decoded ? tex : nullptr;
    } catch (const DecodeError&) {
        return nullptr;
    }
}

void ShowTexture(Image& image, std::shared_ptr<Texture2D> tex) {
    image.SetSprite(nullptr);
    image.SetTexture(std::move(tex));
}

}  // namespace

// --- Start, log-in, shut-down, fault ----------------------------------------------------------

float OperatingSystem::StartupSeconds(std::int32_t score) {
    // Every drive's score is positive; a total of 0 would never finish starting.
    return kStartupWork / static_cast<float>(std::max(score, 1));
}

// Uses the start-up time, held between the two limits. A score of 1000 gives 10 s, cut to 5; 4000
// gives 2.5 s, kept; 10000 gives 1 s, raised to 2.
float OperatingSystem::ShutdownSeconds(std::int32_t score) {
    return std::clamp(StartupSeconds(score), kMinShutdown, kMaxShutdown);
}

std::int32_t OperatingSystem::SystemId() const {
    component::Motherboard* board = Board();
    // An id of 0 stands for having no board.
    return board ? board->Id() : 0;
}

void OperatingSystem::BootSystem() {
    apps.LoadTemplates();
    // Looked up only when not already set; without a "Background" child the reference stays empty
    // and the background methods skip the image.
    if (!background) {
        if (GameObject* desk = desktop.get()) {
            if (GameObject* bg = desk->Find("Background")) background = bg->GetComponent<Image>();
        }
    }
    if (ReorderableGrid* grid = IconGrid()) {
        // The handler captures this, so the subscription is kept in iconDropped_ and given up in
        // OnDestroy.
        iconDropped_ = grid->Dropped.Subscribe([this](const ReorderEvent& e) { OnFileIconDropped(e); });
    }
    // The desktop must not react during start-up and log-in; Desktop() turns its input on again.
    SetDesktopInput(false);
    StartSequence(BootSequence());
}

Sequence OperatingSystem::BootSequence() {
    // While busy is set PowerClicked ignores the button. running is what later lets StopProcess do
    // its work, so it is set before anything that could fault.
    busy = true;
    running = true;
    SetActive(startup, true);
    SetActive(user, false);
    SetActive(loading, true);
    LoadFilesFromDisk();

    // Counted afresh at each start, with empty places skipped. The total is kept because
    // ShutdownSequence uses it too. Drives totalling 2500 make the wait below 10000 / 2500 = 4 s.
    storageScore = 0;
    for (const Ref<Storage>& drive : AllStorage()) {
        if (drive) storageScore += drive->Score();
    }
    co_await Wait(StartupSeconds(storageScore));

    SetActive(startup, false);
    SetActive(user, true);
    // The record must be read before ShowUser, which takes the name and picture path from
    // userData.
    ReadUserData();
    ShowUser();

    // With a password the sequence ends here and Login carries on from the player's confirm. busy
    // is cleared first, so the computer can still be switched off from the password screen.
    if (!BootPassword().empty()) {
        busy = false;
        SetActive(loading, false);
        SetActive(password, true);
        if (InputField* field = passwordInput.get()) field->SetText("");
        awaitingPassword_ = true;
        co_return;
    }
    SetActive(loading, true);
    SetActive(password, false);
    co_await Wait(kLoginWait);
    // Cleared before the desktop shows, so the power button works from its first moment.
    busy = false;
    Desktop();
}

void OperatingSystem::Login() {
    // Acts only while the password screen is waiting, so a late or repeated confirm cannot open
    // the desktop a second time or after a shut-down has begun.
    if (!awaitingPassword_ || error) return;
    InputField* field = passwordInput.get();
    // The password is read from the drive at each try. A missing input field counts as a wrong
    // password.
    if (field && field->text() == BootPassword()) {
        awaitingPassword_ = false;
        Desktop();
        return;
    }
    Trigger(passwordAnimator, "Wrong");
    Play(loginFailSound);
}

// Both log-in paths end here. ready_ is what lets icon drops change the file list and lets
// FocusApp turn dragging back on after an app closes.
void OperatingSystem::Desktop() {
    ShowBackground();
    Trigger(animator, "Enter");
    SetDesktopInput(true);
    if (ReorderableGrid* grid = IconGrid()) grid->dragEnabled = true;
    ready_ = true;
}

void OperatingSystem::PowerClicked() {
    // Tested before busy, because a fault during start-up or shut-down stops the sequence and
    // leaves busy set. In the other order the button would be dead on the error screen.
    if (error) {
        if (component::Motherboard* board = Board()) board->PowerOff(false);
        return;
    }
    if (busy) return;
    StartSequence(ShutdownSequence());
}

Sequence OperatingSystem::ShutdownSequence() {
    // Stays set until the end, so a second press cannot start another shut-down during the wait.
    busy = true;
    awaitingPassword_ = false;
    // The session ends before the wait, so apps and dialogs are closed while the exit animation
    // plays and the board still has power.
    StopProcess();
    Play(shutdownSound);
    Trigger(animator, "Exit");
    co_await Wait(ShutdownSeconds(storageScore));
    if (component::Motherboard* board = Board()) board->PowerOff(false);
}

void OperatingSystem::Fault() {
    // A second fault changes nothing, so the sound and the animation are not started again.
    if (error) return;
    error = true;
    awaitingPassword_ = false;
    StopProcess();
    Play(errorSound);
    Trigger(animator, "Error");
    // A start-up still waiting would otherwise resume and show the desktop over the error, and a
    // waiting shut-down would switch the board off by itself.
    StopAllSequences();
    CancelInvoke();
}

void OperatingSystem::StopProcess() {
    // Makes the call repeatable: a fault during shut-down finds running already false and skips
    // the closing work.
    if (!running) return;
    running = false;
    // Cleared before the app closes: ResetAppState calls FocusApp(false), which would turn icon
    // dragging back on if ready_ were still true.
    ready_ = false;
    if (software::App* app = runningApp.get()) app->Close();
    // The session's dialogs go with it: they sort above the shut-down and error screens, and a
    // save or a print left open must not act once the system is down.
    if (OpenDialog* dialog = fileDialog.get()) dialog->Cancel();
    if (software::os::SaveDialog* dialog = saveDialog.get()) dialog->Cancel();
    if (software::os::DevicePicker* picker = devicePicker.get()) picker->Cancel();
    if (software::os::ProgressBar* bar = progressBar.get()) bar->CloseProgressBar();
    // Ok is repeated because one press may leave another message showing. The loop relies on
    // Showing() turning false in the end.
    if (MessageBox* box = messageBox.get()) {
        while (box->Showing()) box->Ok();
    }
    if (Transform* popups = popup.get()) {
        for (std::size_t i = 0; i < popups->childCount(); ++i) {
            if (auto* print = popups->GetChild(i)->gameObject().GetComponent<PrintService>()) print->Cancel();
        }
    }
    SetDesktopInput(false);
    if (ReorderableGrid* grid = IconGrid()) grid->dragEnabled = false;
}

void OperatingSystem::SetDesktopInput(bool on) {
    GameObject* target = desktop.get();
    if (!target) return;
    CanvasGroup* group = target->GetComponent<CanvasGroup>();
    // A template without a CanvasGroup gets one on the first call, and later calls find it again.
    if (!group) group = &target->AddComponent<CanvasGroup>();
    group->SetInteractable(on);
    group->SetBlocksRaycasts(on);
}

// Sounds come from the board's audio source. Without a clip, a board or a source the call is
// silent, so callers need no checks.
void OperatingSystem::Play(const std::shared_ptr<AudioClip>& clip) const {
    if (!clip) return;
    component::Motherboard* board = Board();
    if (AudioSource* source = board ? board->Source() : nullptr) source->PlayOneShot(clip);
}

void OperatingSystem::OnDestroy() {
    // Drops both handlers, which hold a plain this and must not be called once the object is gone.
    appClosed_ = {};
    iconDropped_ = {};
}

// --- The user record ----------------------------------------------------------------------------

void OperatingSystem::ReadUserData() {
    std::shared_ptr<software::File> file;
    // A missing file gives a default record, so a new drive starts with the user name "User",
    // background 0 and no picture path.
    userData = FileManager().TryGetFile(0, userFilePath, file) ? User::FromJson(file->content) : User{};
}

void OperatingSystem::ShowUser() {
    if (Image* picture = userPicture.get()) ShowTexture(*picture, UserPicture());
    if (Text* name = userText.get()) {
        // A name comes from the drive: shown as it is, never as markup.
        name->SetSupportRichText(false);
        name->SetText(userData.userName);
    }
}

// Changes the record and the drive but not the log-in screen, which ShowUser fills during
// start-up.
void OperatingSystem::SetUserName(const std::string& name) {
    userData.userName = name;
    SaveUserData();
}

void OperatingSystem::SetUserPicturePath(const std::string& path) {
    userData.userPicturePath = path;
    SaveUserData();
}

std::shared_ptr<Texture2D> OperatingSystem::UserPicture() const {
    std::shared_ptr<software::File> file;
    // An empty path, a missing file, text that is not Base64 and empty content all fall through to
    // the default picture.
    if (!userData.userPicturePath.empty() && FileManager().TryGetFile(0, userData.userPicturePath, file)) {
        try {
            const std::vector<std::uint8_t> bytes = Base64::Decode(file->content, FormatConverter::kMaxPictureBytes);
            if (!bytes.empty()) return FormatConverter::BytesToTexture(bytes);
        } catch (const DecodeError&) {
            // Not a picture file: the default picture.
        }
    }
    return defaultUserPicture;
}

void OperatingSystem::UpdateBackground(int index) {
    // With three built-in pictures 0 to 2 are accepted, while 3 or -1 leaves the screen and the
    // record alone. So -1, the mark for a picture file, cannot be stored through this overload.
    if (index < 0 || index >= static_cast<int>(texDesktop.size())) return;
    userData.background = index;
    userData.bgPath.clear();
    if (Image* image = background.get()) ShowTexture(*image, texDesktop[static_cast<std::size_t>(index)]);
    SaveUserData();
}

void OperatingSystem::UpdateBackground(const std::string& path, std::string_view data) {
    std::shared_ptr<Texture2D> tex;
    try {
        tex = FormatConverter::StringToTexture(data);
    } catch (const DecodeError&) {
        // Leaves before the image or the record is touched, so the old background stays both on
        // screen and on the drive.
        return;
    }
    if (Image* image = background.get()) ShowTexture(*image, tex);
    // -1 makes ShowBackground use bgPath. Only the path is stored, not the picture, so the next
    // log-in reads whatever that file then holds.
    userData.background = -1;
    userData.bgPath = path;
    SaveUserData();
}

void OperatingSystem::ShowBackground() {
    Image* image = background.get();
    if (!image) return;
    // The record comes from the drive, so its index is checked again. With three pictures, 7 or -5
    // enters this branch, fails the range test and leaves the image unchanged.
    if (userData.background != -1) {
        if (userData.background >= 0 && userData.background < static_cast<int>(texDesktop.size())) {
            ShowTexture(*image, texDesktop[static_cast<std::size_t>(userData.background)]);
        }
        return;
    }
    std::shared_ptr<software::File> file;
    if (userData.bgPath.empty() || !FileManager().TryGetFile(0, userData.bgPath, file)) return;
    if (std::shared_ptr<Texture2D> tex = DecodePicture(file->content)) ShowTexture(*image, std::move(tex));
}

void OperatingSystem::SaveUserData() {
    std::shared_ptr<software::File> file = FileManager().Write(0, userFilePath, userData.ToJson());
    // Marked after the write, on the file that Write returns; a null result means there is nothing
    // to mark.
    if (file) file->hidden = true;
}

std::string OperatingSystem::BootPassword() const {
    Storage* boot = FileManager().Drive(0);
    // Having no boot drive looks the same as having no password, and start-up then goes on without
    // asking.
    return boot ? boot->password : std::string();
}

// --- Apps ---------------------------------------------------------------------------------------

bool OperatingSystem::InstallApp(const AppInfo& app) {
    // The program file has empty content but carries the app's size. Its ".exe" name is what
    // LoadFilesFromDisk looks for, so the app is listed again at the next start.
    auto program = std::make_shared<software::File>(app.appName + ".exe", "", false, app.size);
    if (!FileManager().Create(0, program)) return false;
    AddApp(app.appName);
    return true;
}

void OperatingSystem::UninstallApp(std::string_view softwareName) {
    // Removing the file keeps the app from being listed at the next start; removing the registry
    // entry makes it unavailable now.
    FileManager().Delete(0, std::string(softwareName) + ".exe");
    apps.RemoveApp(softwareName);
}

bool OperatingSystem::IsAppInstalled(std::string_view name, const AppInfo*& app) const {
    // Cleared first, so a false result never leaves the caller with an old pointer.
    app = nullptr;
    if (!apps.IsAppInstalled(name)) return false;
    app = apps.Find(name);
    return true;
}

bool OperatingSystem::OpenFile(const std::shared_ptr<software::File>& file) {
    if (!file) return false;
    AppRegistry::Match match = apps.ForFile(file->path);
    if (!match || !match.app->window) return false;
    // Checked before the window is made, so a refused file leaves nothing to clean up.
    if (runningApp) return false;  // one app at a time
    Transform* parent = appParent ? appParent.get() : &transform();
    GameObject* window = engine().Instantiate(*match.app->window, parent);
    software::App* app = window ? window->GetComponent<software::App>() : nullptr;
    if (!app) {
        // A window without an App component could never be closed through runningApp, so it is
        // destroyed at once.
        if (window) Destroy(window);
        return false;
    }
    // The app gets its system before its content, so it can use the system's services while
    // opening the file.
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
    // Entries of an earlier app are removed first, or the menus would pile up from app to app.
    ClearChildren(bar->transform());
    for (const software::MenuItem& item : app.MenuBar) {
        GameObject* entry = engine().Instantiate(menuBarItem, &bar->transform());
        if (!entry) continue;
        // The entry's own parts by name: its background is an image too.
        if (GameObject* icon = entry->Find("Icon")) {
            // An item without an icon hides that part of the entry instead of showing the
            // template's own picture.
            if (Image* image = icon->GetComponent<Image>(); image && item.icon) image->SetSprite(item.icon);
            else icon->SetActive(false);
        }
        if (GameObject* label = entry->Find("Text")) {
            if (Text* text = label->GetComponent<Text>()) text->SetText(item.name);
            if (item.name.empty()) label->SetActive(false);
        }
        if (Button* button = entry->GetComponentInChildren<Button>(true)) {
            // The action is copied into the listener, so the button does not depend on the app's
            // MenuBar list staying unchanged.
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
    // Closing an app during shut-down also passes false here; ready_ then keeps dragging off.
    if (ReorderableGrid* grid = IconGrid()) grid->dragEnabled = !focus && ready_;
}

// Runs when the app raises AppClosed. Clearing runningApp lets OpenFile accept the next file, and
// the icons are rebuilt because the app may have changed the drive's files.
void OperatingSystem::ResetAppState() {
    runningApp = nullptr;
    appClosed_ = {};
    FocusApp(false);
    if (menuBar) menuBar->SetActive(false);
    RefreshDesktopIcon();
}

// --- Desktop and files --------------------------------------------------------------------------

ReorderableGrid* OperatingSystem::IconGrid() const {
    Transform* icons = iconParent.get();
    return icons ? icons->gameObject().GetComponent<ReorderableGrid>() : nullptr;
}

void OperatingSystem::LoadFilesFromDisk() {
    // Emptied first, so a repeated load does not list an app twice. "Terminal.exe" on the drive
    // adds "Terminal". The icons come last because their sprites are looked up in the registry.
    apps.installedApps.clear();
    if (Storage* boot = FileManager().Drive(0)) {
        for (const auto& file : boot->files) {
            if (file && file->Extension() == ".exe") AddApp(file->NameWithoutExtension());
        }
    }
    RefreshDesktopIcon();
}

void OperatingSystem::RefreshDesktopIcon() {
    // Must be emptied along with the icons, or AddFileIcon would take each file for a duplicate.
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
    Transform* parent = iconParent.get();
    if (fileIcons.contains(file->path)) {
        Log::Warning(file->path + " has been added to the list!");
        // An empty place keeps the icons' places equal to the files' places, which a drag relies on.
        if (parent) parent->gameObject().CreateChild<RectTransform>("Duplicate")->SetActive(false);
        return;
    }
    GameObject* go = parent ? engine().Instantiate(fileIconTemplate, parent) : nullptr;
    software::FileIcon* icon = go ? go->GetComponent<software::FileIcon>() : nullptr;
    if (!icon) return;
    // The tap handler holds a Ref instead of this, so a tap after the system is gone does nothing.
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
    // A match through the program itself shows the app's icon; any other match shows the icon the
    // app gives its files.
    return match.program ? match.app->icon : match.app->fileIcon;
}

void OperatingSystem::OnFileIconDropped(const ReorderEvent& event) {
    Storage* boot = FileManager().Drive(0);
    if (!boot || !ready_) return;
    FileList& files = boot->files;
    const int count = static_cast<int>(files.size());
    // ToIndex counts places after the removal. Moving 0 to 2 in A B C D leaves B C D, then gives B
    // C A D. Indexes outside the list change nothing, and the refresh below puts the icons back in
    // file order.
    if (event.FromIndex >= 0 && event.FromIndex < count && event.ToIndex >= 0 && event.ToIndex < count) {
        std::shared_ptr<software::File> moved = files[static_cast<std::size_t>(event.FromIndex)];
        files.erase(files.begin() + event.FromIndex);
        files.insert(files.begin() + event.ToIndex, std::move(moved));
    }
    // The drag already moved the icon; the icons are made again from the list when the frame
    // (and the drag's own handling) is over.
    StartSequence(RefreshAtEndOfFrame());
}

Sequence OperatingSystem::RefreshAtEndOfFrame() {
    co_await EndOfFrame();
    RefreshDesktopIcon();
}

void OperatingSystem::SelectFile(const std::string& extension, std::function<void(std::shared_ptr<software::File>)> callback) {
    // Without a dialog the callback is dropped and never called.
    if (OpenDialog* dialog = fileDialog.get()) dialog->SelectFile(extension, std::move(callback));
}

void OperatingSystem::PrintPicture(std::shared_ptr<Texture2D> picture) {
    Transform* parent = popup ? popup.get() : &transform();
    GameObject* go = engine().Instantiate(printServiceTemplate, parent);
    PrintService* dialog = go ? go->GetComponentInChildren<PrintService>(true) : nullptr;
    if (!dialog) {
        // An instance without a PrintService could not be cancelled by the player, so it is
        // removed.
        if (go) Destroy(go);
        return;
    }
    go->transform().SetAsFirstSibling();
    dialog->Show(*this, std::move(picture));
}

void OperatingSystem::ShowMessageBox(const std::string& title, const std::string& message) {
    if (MessageBox* box = messageBox.get()) box->Show(title, message);
    // The alert sounds even when there is no box to show the text.
    Play(alertSound);
}

// --- Wireless devices ---------------------------------------------------------------------------

std::vector<DeviceDetail> OperatingSystem::DiscoverDevices() const {
    std::vector<DeviceDetail> out;
    component::Motherboard* board = Board();
    if (!board) return out;
    for (component::Device* device : board->FindWirelessDevices()) {
        // The id is what ConnectDevice takes to reach the device later.
        out.emplace_back(device->DeviceName(), device->DeviceType(), device->Id());
    }
    return out;
}

// A new WirelessDeviceList is made for each call, so no list is kept here between calls.
std::vector<DeviceDetail> OperatingSystem::ListInstalledDevices() { return WirelessDeviceList(*this).ListAllDevices(); }

}  // namespace qx::component::software::os
