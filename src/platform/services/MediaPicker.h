#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qx::platform {

// The device's pickers for files the player brings into the game or takes out of it. Answers
// come later, through the callback, on the main thread (a scripted picker may answer at once).
class MediaPicker {
public:
    // The chosen file's full path; "" when the player picked nothing.
    using Picked = std::function<void(const std::string& path)>;
    // Where the file was written; "" when nothing was written.
    using Exported = std::function<void(const std::string& destination)>;

    virtual ~MediaPicker() = default;

    // Opens the picker for files of a MIME pattern ("*/*": any file). False when it cannot be
    // opened; the callback is then never called.
    virtual bool PickFile(const std::string& mimeType, Picked picked) = 0;
    // Whether this device can hand files out at all (the export button shows only then).
    virtual bool CanExport() const = 0;
    // Hands a copy of the file to the player. False when it cannot; the callback is then never called.
    virtual bool ExportFile(const std::string& path, Exported exported) = 0;

    // The picker in use: the desktop one unless another was installed.
    static MediaPicker& Current();
    // Installs a picker (null goes back to the desktop one).
    static void SetCurrent(std::unique_ptr<MediaPicker> picker);

    // Texts the pickers show go through this (the game installs its translation table).
    using Translator = std::function<std::string(std::string_view key)>;
    static void SetTranslator(Translator translator);
    static std::string Translate(std::string_view key);

    // A free path for `name` in `folder`: the name itself, or "stem (n).ext" for the first n not taken.
    static std::string FreePath(const std::string& folder, const std::string& name);
    // Copies a file whole, replacing the destination atomically.
    static bool CopyFile(const std::string& from, const std::string& to);
};

}  // namespace qx::platform
