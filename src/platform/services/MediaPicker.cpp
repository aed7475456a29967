/*
 * Holds the process-wide picker and translator behind static accessors, and gives pickers two file
 * helpers. The picker is created on first use, while the translator may stay unset.
 */
#include "platform/services/MediaPicker.h"

#include "platform/services/DesktopMediaPicker.h"
#include "platform/storage/FileSystem.h"

namespace qx::platform {

namespace {

std::unique_ptr<MediaPicker>& Installed() {
    static std::unique_ptr<MediaPicker> picker;
    return picker;
}

MediaPicker::Translator& Translation() {
    static MediaPicker::Translator translator;
    return translator;
}

}  // namespace

MediaPicker& MediaPicker::Current() {
    std::unique_ptr<MediaPicker>& picker = Installed();
    // Also reached after SetCurrent was given null, so a new desktop picker is made then.
    if (!picker) picker = std::make_unique<DesktopMediaPicker>();
    return *picker;
}

// The previous picker is destroyed here, so references obtained from Current must not be kept
// across this call.
void MediaPicker::SetCurrent(std::unique_ptr<MediaPicker> picker) { Installed() = std::move(picker); }

void MediaPicker::SetTranslator(Translator translator) { Translation() = std::move(translator); }

std::string MediaPicker::Translate(std::string_view key) {
    const Translator& t = Translation();
    return t ? t(key) : std::string(key);
}

std::string MediaPicker::FreePath(const std::string& folder, const std::string& name) {
    std::string path = FileSystem::Join(folder, name);
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    for (int n = 1; FileSystem::Exists(path); ++n) path = FileSystem::Join(folder, stem + " (" + std::to_string(n) + ")" + ext);
    return path;
}

bool MediaPicker::CopyFile(const std::string& from, const std::string& to) {
    std::optional<Bytes> bytes = FileSystem::ReadBytes(from);
    // An unreadable source ends here, before the destination is touched.
    if (!bytes) return false;
    return FileSystem::WriteAtomic(to, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace qx::platform
