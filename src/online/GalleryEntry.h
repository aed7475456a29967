#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/WebRecords.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Texture2D;
}
namespace qx::save_management {
class DataLoader;
}

namespace qx::online {

class GalleryList;

// One gallery entry in full, as the details view shows it: details, download into a new local
// save, favourite, the author's edit and delete. The view draws this state when Changed is
// raised; it owns one of these, and destroying it ends every request it started.
class GalleryEntry : public platform::Component {
public:
    static constexpr const char* kNoDescription = "No description";

    // The save fits this game when the game's major number is greater, or equal with a minor
    // number at least the save's; build and revision numbers do not count. Text that is not a
    // dotted version never fits.
    static bool VersionFits(std::string_view gameVersion, std::string_view saveVersion);
    // The version this game writes into its saves.
    static std::string GameVersion();
    // Where a download of `title` goes: its safe name (at most kMaxNameBytes), made unique in
    // the save folder.
    static std::string DownloadPath(const std::string& title);
    static constexpr std::size_t kMaxNameBytes = 120;

    void Show(GalleryList* gallery, const SaveInfo& info);
    void Start() override;

    void Download();
    // Needs an account and the details; flips the favourite whatever the reply.
    void Fav();
    // Only for an entry with an author: that author's entries in the gallery, and close.
    void SearchUser();
    void Edit();
    // Sends the title and description texts when either changed since Edit().
    void ApplyEdit();
    // After the player confirmed.
    void Delete();
    // Needs an account: asks the view for a report form (ReportRequested).
    void Report();
    void Close();

    // State (read by the view).
    SaveInfo info;
    std::optional<SaveDetails> details;
    std::string authorText;
    std::string titleText;        // the title field; the view writes edits back here
    std::string descriptionText;  // the description field, likewise
    std::string infoText;         // the five lines of details
    std::string versionLine;
    bool manageVisible = false;   // the author's controls
    bool editing = false;         // edit mode: the apply button and the frames show
    bool downloadVisible = false;
    bool downloadBarVisible = false;
    float downloadProgress = 0;   // 0 to 1
    bool loading = true;          // waiting for the details, or a request
    bool favourite = false;       // the heart: red when true
    std::shared_ptr<platform::Texture2D> icon;
    std::shared_ptr<platform::Texture2D> authorAvatar;

    platform::Event<> Changed;
    platform::Event<const std::string&> MessageShown;
    // The downloaded save, opened: the main menu loads its room.
    platform::Event<std::shared_ptr<save_management::DataLoader>> Downloaded;
    platform::Event<std::int32_t> ReportRequested;

private:
    platform::Sequence FetchDetails();
    platform::Sequence DownloadSequence(std::string name);
    platform::Sequence FavSequence(bool favourite);
    platform::Sequence EditSequence(std::string title, std::string description);
    platform::Sequence DeleteSequence();
    // Inflates and checks a downloaded save, writes it as a new file and opens it; a step that
    // fails shows why, and a save that does not read is never written.
    void KeepDownload(const std::string& name, const std::vector<std::uint8_t>& bytes);

    platform::Ref<GalleryList> gallery_;
    std::string oldTitle_, oldDesc_;
};

}  // namespace qx::online
