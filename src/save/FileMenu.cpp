/*
 * Builds the list of save slots from the files on disk, oldest first, and keeps the two in step.
 * Start lists the folder through AddSlot, and an import ends in the same AddSlot, so both kinds of
 * file pass the same checks. Each accepted file becomes a Load held in the list and shared with
 * the information page, which calls back here after a rename or a delete. The object named empty
 * is hidden once a slot is added and shown again when the last one is deleted.
 */
#include "save/FileMenu.h"

#include <algorithm>

#include "frame/Localization.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "platform/codec/DecodeError.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/MediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "save/DataLoader.h"
#include "save/FileInformation.h"
#include "save/FormatConverter.h"
#include "save/SaveUtility.h"
#include "ui/MessageBox.h"

namespace qx::save_management {

using namespace qx::platform;

namespace {

// The length is compared first, so the subtraction cannot wrap around for a short string.
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool FileMenu::CompareVersionIgnoringBuild(const GameVersion& a, const GameVersion& b) {
    if (a.major == b.major) return a.minor >= b.minor;
    return a.major > b.major;
}

std::vector<std::string> FileMenu::SaveFiles() {
    const std::string folder = SaveUtility::GetFolderPath();
    struct File {
        std::string path;
        std::int64_t written;
    };
    std::vector<File> files;
    for (const std::string& name : FileSystem::ListFiles(folder, SaveUtility::extension)) {
        // Joined without a separator, so the folder path has to end in one.
        std::string path = folder + name;
        // A file whose time cannot be read counts as 0 and sorts before files with later times.
        files.push_back({path, FileSystem::LastWriteTimeNanoseconds(path).value_or(0)});
    }
    // Names are sorted already: files written at the same moment keep that order.
    std::stable_sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.written < b.written; });
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (File& f : files) paths.push_back(std::move(f.path));
    return paths;
}

std::string FileMenu::DateText(std::int64_t seconds) {
    const DateTime utc = DateTime(1970, 1, 1) + TimeSpan::FromSeconds(static_cast<double>(seconds));
    // The local offset of now, to the minute.
    const std::int64_t minute = 60 * TimeSpan::kTicksPerSecond;
    const std::int64_t offset = ((DateTime::Now() - DateTime::UtcNow()).ticks + minute / 2) / minute * minute;
    return (utc + TimeSpan{offset}).ToGeneralString();
}

void FileMenu::Start() { ListSlots(); }

void FileMenu::ListSlots() {
    bool added = false;
    // AddSlot stands on the left of the || so that it runs for every path; the other way round,
    // the first success would skip all later files.
    for (const std::string& path : SaveFiles()) added = AddSlot(path) || added;
    if (added && empty) empty->SetActive(false);
}

// Each failure in here, thrown by a callee or by the checks, ends in the one handler below: a log
// line, no slot, and false. One bad file thus does not stop the rest of the list.
bool FileMenu::AddSlot(const std::string& path) {
    // Declared outside the try block so that the handler can remove a slot that was made before
    // the failure.
    GameObject* slot = nullptr;
    try {
        const std::optional<std::uint64_t> size = FileSystem::FileSize(path);
        if (!size) throw DecodeError("the file is gone");
        // Checked before loading, because LoadFromPath takes the whole file into memory.
        if (*size > kMaxFileBytes) throw DecodeError("the file is too large to be a save");
        auto loader = std::make_shared<DataLoader>(path);
        loader->LoadFromPath();
        // LoadFromPath returns quietly when the file has vanished since its size was read; the
        // missing header shows it here.
        if (!loader->GameData) throw DecodeError("the file has no header");
        const GameData& header = *loader->GameData;
        const std::optional<GameVersion> fileVersion = GameVersion::Parse(header.version);
        if (!fileVersion) throw DecodeError("the save's version \"" + header.version.substr(0, 40) + "\" is not a version number");
        // The picture first: a bad one leaves no half-made slot behind.
        std::shared_ptr<Texture2D> picture;
        if (!header.icon.empty()) picture = FormatConverter::StringToTexture(header.icon, true);

        Transform* parent = slotParent ? slotParent.get() : &transform();
        slot = Instantiate(slotTemplate, parent);
        // This one check covers the GetChild calls below, as long as kInformation stays the
        // highest index among the parts.
        if (!slot || slot->childCount() <= kInformation) throw std::runtime_error("the slot template has not the five parts of a slot");
        if (picture) {
            if (Image* image = slot->GetChild(kPicture)->GetComponent<Image>()) {
                image->SetTexture(picture);
                image->SetColor(Color::white());
            }
        }
        if (Text* name = slot->GetChild(kRoomName)->GetComponentInChildren<Text>(true)) name->SetText(header.roomName);
        if (Text* date = slot->GetChild(kDate)->GetComponentInChildren<Text>(true))
            date->SetText(DateText(FileSystem::LastWriteTime(path).value_or(0)));
        GameObject* badge = slot->GetChild(kHardcore);
        badge->SetActive(false);

        auto load = std::make_shared<Load>();
        load->graphic = slot;
        load->loader = loader;
        Ref<FileMenu> self(this);
        // The button's handler does not keep the Load alive. After a delete has released it, lock
        // gives null and a late click does nothing.
        std::weak_ptr<Load> weak = load;
        if (Button* info = slot->GetChild(kInformation)->GetComponent<Button>()) {
            info->onClick.AddListener([self, weak] {
                auto shown = weak.lock();
                if (FileMenu* menu = self.get(); menu && shown) menu->ShowFileInformation(shown);
            });
        }
        Button* open = slot->GetComponent<Button>();
        // A save from a newer game stays in the list with its information page, but its open
        // button is off and its badge hidden: game 1.7 lists a 1.8 file without opening it, while
        // game 1.8 opens a 1.7 one.
        if (CompareVersionIgnoringBuild(GameVersion::Current(), *fileVersion)) {
            badge->SetActive(header.hardcore);
            if (open) {
                // Captures the loader itself, so opening works on the same object the information
                // page edits and sees a changed room name.
                open->onClick.AddListener([loader] {
                    if (frame::MainMenu* menu = frame::MainMenu::Instance()) menu->LoadFile(loader);
                });
            }
        } else if (open) {
            open->SetInteractable(false);
        }
        // Added last, after the steps that can throw, so the list does not hold a slot that the
        // handler destroys.
        loads.push_back(std::move(load));
        return true;
    } catch (const std::exception& e) {
        Log::Warning("save slot " + FileSystem::FileName(path) + " left out: " + e.what());
        if (slot) {
            // Hidden before it is destroyed, so it is out of sight even if the destruction takes
            // effect later.
            slot->SetActive(false);
            Destroy(slot);
        }
        return false;
    }
}

// The same version rule as in AddSlot; a missing header or a version that does not parse counts as
// not openable.
bool FileMenu::Openable(const Load& load) {
    if (!load.loader || !load.loader->GameData) return false;
    std::optional<GameVersion> v = GameVersion::Parse(load.loader->GameData->version);
    return v && CompareVersionIgnoringBuild(GameVersion::Current(), *v);
}

void FileMenu::ShowFileInformation(const std::shared_ptr<Load>& load) {
    if (!load) return;
    if (menuManager) menuManager->ShowMenu("FileInformation");
    if (fileInformation) fileInformation->Show(load);
}

void FileMenu::Say(const std::string& key) {
    const std::string text = frame::Localization::GetText(key);
    if (messageBox) messageBox->Show(text);
    else Log::Warning(text);
}

void FileMenu::Import() {
    Ref<FileMenu> self(this);
    // The picker may answer after this menu is gone, hence the Ref. ImportFile ignores an empty
    // path.
    const bool opened = MediaPicker::Current().PickFile("*/*", [self](const std::string& path) {
        if (FileMenu* menu = self.get()) menu->ImportFile(path);
    });
    if (!opened) Say("No permission to open the file.");
}

void FileMenu::ImportFile(const std::string& picked) {
    if (picked.empty()) return;
    // Some pickers hand out a copy with ".bin" added; the name without it is the file's own.
    std::string name = FileSystem::FileName(picked);
    // The 4 is the length of ".bin". Only one such ending is removed, and the name left must end
    // in the save extension.
    if (EndsWith(name, ".bin")) name.resize(name.size() - 4);
    if (!EndsWith(name, SaveUtility::extension)) {
        Say("Import failed! Not supported file.");
        return;
    }
    const std::string stem = name.substr(0, name.size() - std::string_view(SaveUtility::extension).size());
    // The failure path below deletes this destination even when nothing was copied, so GetNewPath
    // has to return a path that no existing save uses.
    const std::string destination = SaveUtility::GetNewPath(SaveUtility::GetSafeFileName(stem));
    const std::optional<std::uint64_t> size = FileSystem::FileSize(picked);
    // The order matters: the size must be known and within AddSlot's own limit before anything is
    // copied into the save folder.
    const bool copied = size && *size <= kMaxFileBytes && MediaPicker::CopyFile(picked, destination);
    // The slot is made from the copy, not the picked file, so later renames and deletes act on the
    // file in the save folder.
    if (copied && AddSlot(destination)) {
        if (empty) empty->SetActive(false);
        return;
    }
    // Removes a copy that was refused; left in the folder, it would be tried again at each
    // listing.
    FileSystem::Delete(destination);
    Say("Import failed! An error occurred while loading the file, please make sure the file version is 1.7.0 and above.");
}

// Only the name is renewed; the slot's date, picture and badge stay as AddSlot set them.
void FileMenu::RefreshLoadButton(const Load& load) {
    GameObject* slot = load.graphic.get();
    if (!slot || slot->childCount() <= kRoomName || !load.loader || !load.loader->GameData) return;
    if (Text* name = slot->GetChild(kRoomName)->GetComponentInChildren<Text>(true)) name->SetText(load.loader->GameData->roomName);
}

void FileMenu::DeleteLoadButton(const std::shared_ptr<Load>& load) {
    if (!load) return;
    if (GameObject* slot = load->graphic.get()) {
        slot->SetActive(false);
        Destroy(slot);
    }
    if (load->loader && !load->loader->Path.empty() && FileSystem::Exists(load->loader->Path)) FileSystem::Delete(load->loader->Path);
    // Compares pointers, so just this Load goes. The argument should be the caller's own pointer,
    // not a reference to an element of the list, because erasing moves the elements while still
    // comparing with it.
    std::erase(loads, load);
    if (loads.empty() && empty) empty->SetActive(true);
}

}  // namespace qx::save_management
