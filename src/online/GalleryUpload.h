#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "save/DataLoader.h"

namespace qx::platform {
class Texture2D;
}

namespace qx::online {

// Sharing one local save in the gallery, as the upload page does it: the stored file,
// gzip-compressed, with a title, an optional description and a PNG picture. The page binds its
// fields to the state below and its button to Upload().
class GalleryUpload : public platform::Component {
public:
    static constexpr const char* kMustAgree = "You must agree to the disclaimer!";
    static constexpr const char* kTitleEmpty = "Title cannot be empty!";
    static constexpr const char* kUploaded = "File upload successfully!";

    // The save to share (read already): its file, and the room name and picture of its header.
    void Show(const save_management::DataLoader& save);
    // Checks the agreement, then the title; sends nothing when nobody is signed in or the
    // stored file cannot be read.
    void Upload();
    platform::Sequence Upload(std::string token, std::string title, std::string description, std::vector<std::uint8_t> fileData,
                              std::vector<std::uint8_t> thumbnailData);

    save_management::DataLoader loader;
    std::string titleText;
    std::string descriptionText;
    bool agree = false;
    bool loading = false;
    std::shared_ptr<platform::Texture2D> defaultThumbnail;  // sent (as PNG) for a save without a picture
    std::shared_ptr<platform::Texture2D> thumbnail;         // the preview

    platform::Event<> Changed;
    platform::Event<const std::string&> MessageShown;  // the first two texts go through the translation table
    platform::Event<const std::string&> MenuRequested;
    platform::Event<> BackRequested;
};

}  // namespace qx::online
