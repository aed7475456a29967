/*
 * Takes a loaded save from preview to finished upload. Show copies the save and fills the page's
 * state from it; Upload() checks that state, gathers the bytes and starts the Upload overload that
 * sends them and reports the outcome through events. The picture is decoded separately for the
 * preview and for sending, so each path falls back to the default thumbnail on its own.
 */
#include "online/GalleryUpload.h"

#include "online/AccountManager.h"
#include "online/GalleryApi.h"
#include "online/GameApi.h"
#include "platform/codec/Base64.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/FileSystem.h"
#include "save/FormatConverter.h"

namespace qx::online {

using platform::HttpRequest;
using platform::Log;

namespace {
std::string Icon(const save_management::DataLoader& loader) { return loader.GameData ? loader.GameData->icon : std::string(); }
}  // namespace

void GalleryUpload::Show(const save_management::DataLoader& save) {
    loader = save;
    titleText = loader.GameData ? loader.GameData->roomName : std::string();
    descriptionText.clear();
    agree = false;
    // Set before the decode, so a missing or unreadable picture leaves the default in the preview.
    thumbnail = defaultThumbnail;
    if (const std::string icon = Icon(loader); !icon.empty()) {
        try {
            thumbnail = save_management::FormatConverter::StringToTexture(icon);
        } catch (const platform::DecodeError& e) {
            Log::Warning(std::string("the save's picture does not read; the default one is shown: ") + e.what());
        }
    }
    Changed.Raise();
    MenuRequested.Raise("FileUploader");
}

void GalleryUpload::Upload() {
    if (!agree) {
        MessageShown.Raise(kMustAgree);
        return;
    }
    if (titleText.empty()) {
        MessageShown.Raise(kTitleEmpty);
        return;
    }
    std::vector<std::uint8_t> thumbnailData;
    if (const std::string icon = Icon(loader); !icon.empty()) {
        try {
            // A throw leaves the vector empty, and the empty check below then picks the default
            // picture.
            thumbnailData = platform::Base64::Decode(icon, save_management::FormatConverter::kMaxPictureBytes);
        } catch (const platform::DecodeError& e) {
            Log::Warning(std::string("the save's picture does not read; the default one is sent: ") + e.what());
        }
    }
    if (thumbnailData.empty() && defaultThumbnail) thumbnailData = defaultThumbnail->EncodeToPNG();
    // Read again from disk, so the stored bytes are sent rather than anything rebuilt from the
    // loaded data.
    auto file = platform::FileSystem::ReadBytes(loader.Path);
    if (!file) {
        Log::Error("the save to upload could not be read: " + loader.Path);
        MessageShown.Raise("The save file could not be read.");
        return;
    }
    const auto& user = AccountManager::User();
    if (!user) return;
    // Passed by value into the coroutine, so editing the fields or calling Show during the request
    // does not alter what is sent.
    StartSequence(Upload(user->token, titleText, descriptionText, GameApi::Compress(*file), std::move(thumbnailData)));
}

platform::Sequence GalleryUpload::Upload(std::string token, std::string title, std::string description,
                                         std::vector<std::uint8_t> fileData, std::vector<std::uint8_t> thumbnailData) {
    loading = true;
    Changed.Raise();
    HttpRequest request = GalleryApi::Upload(token, title, description, fileData, thumbnailData);
    co_await request;
    if (request.succeeded()) {
        MessageShown.Raise(kUploaded);
        BackRequested.Raise();
    } else {
        MessageShown.Raise(GameApi::StatusMessage(request));
    }
    // Reached on both outcomes, and after BackRequested, so its handlers still see loading as
    // true.
    loading = false;
    Changed.Raise();
}

}  // namespace qx::online
