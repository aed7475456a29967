/*
 * Lists the save files by name and, when a row is selected, shows the pictures embedded in that
 * file. Start fills filePaths and the list in the same order, so a row's index is also the index
 * of its path. A selection clears the old pictures, loads the file, passes it through
 * EncryptDecrypt, cuts out the Base64 runs, then decodes each and puts it under texParent. A
 * picture that does not decode is skipped and the rest still appear.
 */
#include "save/FileOverview.h"

#include "platform/codec/Base64.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Image.h"
#include "save/FileMenu.h"
#include "save/FormatConverter.h"
#include "save/SaveUtility.h"
#include "ui/ListView.h"

namespace qx::save_management {

using namespace qx::platform;

namespace {

bool IsBase64(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

// The returned views point into text, so the caller must keep that string alive while using them.
std::vector<std::string_view> FileOverview::FindPictures(std::string_view text, std::string_view pattern, std::size_t limit) {
    std::vector<std::string_view> found;
    if (pattern.empty()) return found;
    std::size_t at = 0;
    while (found.size() < limit && (at = text.find(pattern, at)) != std::string_view::npos) {
        std::size_t end = at + pattern.size();
        while (end < text.size() && IsBase64(text[end])) ++end;
        // Base64 ends in at most two '='. For iVBORw0KGgoAAA== the run takes the 11 pattern
        // characters, three more letters and both signs, 16 in all.
        for (int pad = 0; pad < 2 && end < text.size() && text[end] == '='; ++pad) ++end;
        found.push_back(text.substr(at, end - at));
        // Going on from the end keeps matches from overlapping: the pattern inside a run already
        // taken is not a second picture.
        at = end;
    }
    return found;
}

void FileOverview::Start() {
    const std::string folder = SaveUtility::GetFolderPath();
    const std::string_view ext = SaveUtility::extension;
    filePaths.clear();
    for (const std::string& name : FileSystem::ListFiles(folder, ext)) filePaths.push_back(folder + name);
    if (ui::ListView* list = view.get()) {
        list->Clear();
        for (const std::string& path : filePaths) {
            std::string name = FileSystem::FileName(path);
            list->Add({name.substr(0, name.size() - ext.size()), nullptr});
        }
        selectionChanged_ = list->SelectedIndexChanged.Subscribe([this](int index) { OnSelectionChanged(index); });
    }
}

std::size_t FileOverview::shownPictures() const {
    std::size_t n = 0;
    if (Transform* parent = texParent.get()) {
        // Adds 1 for an active child and 0 for one that ClearPictures has switched off but that is
        // still attached.
        for (std::size_t i = 0; i < parent->gameObject().childCount(); ++i) n += parent->gameObject().GetChild(i)->activeSelf();
    }
    return n;
}

void FileOverview::ClearPictures() {
    Transform* parent = texParent.get();
    if (!parent) return;
    for (std::size_t i = 0; i < parent->gameObject().childCount(); ++i) {
        GameObject* old = parent->gameObject().GetChild(i);
        old->SetActive(false);
        Destroy(old);
    }
}

void FileOverview::OnSelectionChanged(int index) {
    ClearPictures();
    // The old pictures are gone by now, so an index outside the list, such as -1, leaves the view
    // empty.
    if (index < 0 || static_cast<std::size_t>(index) >= filePaths.size() || !texParent) return;
    const std::string& path = filePaths[static_cast<std::size_t>(index)];
    const std::optional<std::uint64_t> size = FileSystem::FileSize(path);
    if (!size || *size > FileMenu::kMaxFileBytes) return;
    std::optional<std::string> stored = SaveUtility::Load(path);
    if (!stored) return;
    const std::string text = SaveUtility::EncryptDecrypt(*stored);
    for (std::string_view base64 : FindPictures(text, tex, kMaxPictures)) {
        std::shared_ptr<Texture2D> picture;
        try {
            bool decoded = false;
            picture = FormatConverter::BytesToTexture(Base64::Decode(base64, FormatConverter::kMaxPictureBytes), true, &decoded);
            // Bytes that are no picture still give a blank texture, so only this flag tells the
            // failure. Skipped pictures count towards kMaxPictures all the same.
            if (!decoded) continue;
        } catch (const std::exception& e) {
            Log::Warning("a picture in " + FileSystem::FileName(path) + " does not read: " + e.what());
            continue;
        }
        GameObject* shown = Instantiate(pictureTemplate, texParent.get());
        if (!shown) return;
        if (Image* image = shown->GetComponentInChildren<Image>(true)) image->SetTexture(picture);
    }
}

}  // namespace qx::save_management
