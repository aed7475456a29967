/*
 * Takes one gallery entry from the row the list already has to its full details and the actions on
 * it. Show() fills the state from the row and starts both picture requests; Start() fetches the
 * details by info.id, so Show() has to come first. Requests to the service run as sequences that
 * change the public state, raise Changed for the view to draw, wait for the reply and raise
 * MessageShown on failure. A download passes from DownloadSequence() to KeepDownload(), which
 * checks the save, writes it and hands it on through Downloaded.
 */
#include "online/GalleryEntry.h"

#include <array>
#include <charconv>
#include <vector>

#include "online/AccountManager.h"
#include "online/GalleryApi.h"
#include "online/GalleryList.h"
#include "online/GameApi.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/FileSystem.h"
#include "save/DataLoader.h"
#include "save/SaveUtility.h"

namespace qx::online {

using platform::HttpRequest;
using platform::Log;
using platform::Sequence;
using save_management::DataLoader;
using save_management::SaveUtility;

namespace {

// Up to four dotted numbers; the missing ones are 0.
std::optional<std::array<std::int64_t, 4>> ParseVersion(std::string_view text) {
    // Each round takes the piece before the next dot: "1.2" gives {1, 2, 0, 0}, while "1..2", "1."
    // and "1.2.3.4.5" give nothing.
    std::array<std::int64_t, 4> parts{};
    std::size_t count = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        std::string_view piece = text.substr(0, dot);
        std::int64_t n = 0;
        auto r = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // from_chars stops at the first character that is not part of a number and accepts a minus
        // sign, so the end pointer and the sign are both tested: "2b" and "-1" are refused. The
        // count test keeps the write to parts below inside its four elements.
        if (piece.empty() || count == 4 || r.ec != std::errc() || r.ptr != piece.data() + piece.size() || n < 0)
            return std::nullopt;
        parts[count++] = n;
        if (dot == std::string_view::npos) return parts;
        text.remove_prefix(dot + 1);
    }
}

// Cuts UTF-8 text to at most `bytes` without splitting a character.
std::string CutUtf8(std::string text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // text[end] is the first byte to be dropped. While it is a continuation byte the cut would
    // fall inside a character, so end moves back to that character's lead byte. With "aé" (bytes
    // 61 C3 A9) and a limit of 2, end goes from 2 to 1 and "a" is left.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

std::string ShortDate(const std::string& text) {
    // Text that does not parse as a date is shown as it came.
    auto date = platform::DateTime::Parse(text);
    return date ? date->ToShortDateString() : text;
}

}  // namespace

bool GalleryEntry::VersionFits(std::string_view gameVersion, std::string_view saveVersion) {
    auto game = ParseVersion(gameVersion);
    auto save = ParseVersion(saveVersion);
    if (!game || !save) return false;
    // Game 1.4.0 accepts a save from 1.4.9, and 2.0 accepts one from 1.9, but 1.3 refuses one from
    // 1.4.
    return (*game)[0] > (*save)[0] || ((*game)[0] == (*save)[0] && (*game)[1] >= (*save)[1]);
}

std::string GalleryEntry::GameVersion() { return VEXLOR_VERSION; }

std::string GalleryEntry::DownloadPath(const std::string& title) {
    // The cut comes after GetSafeFileName(), so the limit applies to the name really used, and
    // before GetNewPath(), whose result must stay whole to be unique.
    return SaveUtility::GetNewPath(CutUtf8(SaveUtility::GetSafeFileName(title), kMaxNameBytes));
}

void GalleryEntry::Show(GalleryList* gallery, const SaveInfo& entry) {
    gallery_ = gallery;
    info = entry;
    authorText = entry.authorName;
    titleText = entry.title;
    const auto& user = AccountManager::User();
    // The comparison needs both a signed-in user and an author id; with either missing the
    // author's controls stay hidden.
    manageVisible = user && entry.authorId && *entry.authorId == user->userId;
    // Raised before the pictures arrive so that the texts show at once; each picture raises it
    // again when it comes.
    Changed.Raise();
    StartSequence(GameApi::GetTexture(GalleryApi::ThumbnailUrl(entry.id), [this](std::shared_ptr<platform::Texture2D> t) {
        icon = std::move(t);
        Changed.Raise();
    }));
    StartSequence(GameApi::GetTexture(AccountManager::GetAvatarUrlById(entry.authorId ? std::to_string(*entry.authorId) : ""),
                                      [this](std::shared_ptr<platform::Texture2D> t) {
                                          authorAvatar = std::move(t);
                                          Changed.Raise();
                                      }));
}

void GalleryEntry::Start() { StartSequence(FetchDetails()); }

Sequence GalleryEntry::FetchDetails() {
    HttpRequest request = GalleryApi::Details(info.id);
    co_await request;
    std::optional<SaveDetails> reply;
    // Holds the request's error or, further down, the decoding error; an empty reply is then the
    // single sign of failure for both cases.
    std::string error = request.error();
    if (request.succeeded()) {
        try {
            reply = SaveDetails::FromJson(request.text());
        } catch (const platform::DecodeError& e) {
            error = std::string("The details could not be read: ") + e.what();
        }
    }
    if (!reply) {
        MessageShown.Raise(error);
        loading = false;
        Changed.Raise();
        co_return;
    }
    details = std::move(reply);
    favourite = details->isFav;
    loading = false;
    descriptionText = details->description ? *details->description : kNoDescription;
    versionLine = "Version " + details->version;
    // A save that does not fit leaves the download button hidden and gets its version line in red.
    if (VersionFits(GameVersion(), details->version)) {
        downloadVisible = true;
    } else {
        versionLine = "<color=red>" + versionLine + "</color>";
    }
    infoText = platform::Format("Created: {0}\n{1} downloads\n{2} favs\n{3}\n{4}", ShortDate(details->createdAt), info.downloads,
                                details->fav, GalleryList::Size(details->fileSize), versionLine);
    Changed.Raise();
}

void GalleryEntry::Download() { StartSequence(DownloadSequence(info.title)); }

Sequence GalleryEntry::DownloadSequence(std::string name) {
    HttpRequest request = GalleryApi::Download(info.id);
    downloadVisible = false;
    downloadBarVisible = true;
    downloadProgress = 0;
    Changed.Raise();
    // Sent by hand instead of awaited, so that the loop below can copy the progress and let the
    // view redraw once per frame until the request is done.
    request.Send();
    while (!request.isDone()) {
        downloadProgress = request.downloadProgress();
        Changed.Raise();
        co_await platform::NextFrame();
    }
    downloadProgress = 1;
    if (request.succeeded()) {
        KeepDownload(name, request.bytes());
    } else {
        Log::Error("the download failed: " + request.error());
        MessageShown.Raise(GameApi::ReplyMessage(request));
    }
    downloadVisible = true;
    downloadBarVisible = false;
    Changed.Raise();
}

void GalleryEntry::KeepDownload(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string text;
    try {
        auto inflated = GameApi::Decompress(bytes);
        text.assign(inflated.begin(), inflated.end());
        DataLoader check;
        check.LoadFromString(text);  // a file the slot list could not read is not kept
    } catch (const std::exception& e) {
        Log::Error(std::string("the downloaded save is damaged: ") + e.what());
        MessageShown.Raise("The downloaded save is damaged and was not kept.");
        return;
    }
    const std::string path = DownloadPath(name);
    if (!platform::FileSystem::WriteAtomic(path, text)) {
        MessageShown.Raise("The save could not be written to " + path + ".");
        return;
    }
    // The loader above was filled from a string only to test it. Listeners get one made with the
    // new file's path, and only once it has read that file back.
    auto loader = std::make_shared<DataLoader>(path);
    try {
        loader->LoadFromPath();
    } catch (const std::exception& e) {
        Log::Error("the downloaded save could not be opened: " + std::string(e.what()));
        MessageShown.Raise("The downloaded save could not be opened.");
        return;
    }
    Downloaded.Raise(loader);
}

void GalleryEntry::Fav() {
    // IsReady() is asked first, so a visitor is sent to sign in even while the details are still
    // missing.
    if (!AccountManager::IsReady() || !details) return;
    StartSequence(FavSequence(!details->isFav));
}

Sequence GalleryEntry::FavSequence(bool favouriteNow) {
    loading = true;
    Changed.Raise();
    HttpRequest request = GalleryApi::Favourite(info.id, favouriteNow);
    co_await request;
    if (!request.succeeded()) MessageShown.Raise(request.error());
    if (details) details->isFav = favouriteNow;
    favourite = favouriteNow;
    loading = false;
    Changed.Raise();
}

void GalleryEntry::SearchUser() {
    if (!info.authorId) return;
    if (GalleryList* gallery = gallery_.get()) gallery->Search("author:" + info.authorName);
    Close();
}

void GalleryEntry::Edit() {
    editing = true;
    // The texts as they stand now are the baseline that ApplyEdit() compares with.
    oldTitle_ = titleText;
    oldDesc_ = descriptionText;
    Changed.Raise();
}

void GalleryEntry::ApplyEdit() {
    editing = false;
    Changed.Raise();
    if (titleText == oldTitle_ && descriptionText == oldDesc_) return;
    // The placeholder shown for a missing description is not a description of its own.
    std::string description = descriptionText;
    // For an entry without a description, changing just the title sends an empty description and
    // not the words "No description".
    if (details && !details->description && description == kNoDescription) description.clear();
    StartSequence(EditSequence(titleText, description));
}

Sequence GalleryEntry::EditSequence(std::string title, std::string description) {
    loading = true;
    Changed.Raise();
    HttpRequest request = GalleryApi::Edit(info.id, title, description);
    co_await request;
    if (!request.succeeded()) MessageShown.Raise(GameApi::StatusMessage(request));
    loading = false;
    Changed.Raise();
}

void GalleryEntry::Delete() { StartSequence(DeleteSequence()); }

Sequence GalleryEntry::DeleteSequence() {
    loading = true;
    Changed.Raise();
    HttpRequest request = GalleryApi::Delete(info.id);
    co_await request;
    if (request.succeeded()) {
        Close();
        if (GalleryList* gallery = gallery_.get()) {
            // The reload from page 0 fetches the list anew after the deletion; an entry shown
            // without a list skips it.
            gallery->SetPage(0);
            gallery->RefreshPage();
        }
        co_return;
    }
    Log::Error("the entry could not be deleted: " + request.error());
    MessageShown.Raise(request.error());
    loading = false;
    Changed.Raise();
}

void GalleryEntry::Report() {
    if (!AccountManager::IsReady()) return;
    ReportRequested.Raise(info.id);
}

void GalleryEntry::Close() { platform::Destroy(&gameObject()); }

}  // namespace qx::online
