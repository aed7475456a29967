#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {
class Template;
struct Sprite;
}  // namespace qx::platform

namespace qx::component::software::os {

// What the system knows of an app without running it: read once from its window template.
struct AppInfo {
    std::string appName;
    std::string fileName;  // the kind it opens (".pic"), or empty
    std::shared_ptr<platform::Sprite> icon, fileIcon;
    std::int32_t size = 0;
    const platform::Template* window = nullptr;

    // Builds the template once (detached: nothing of it runs) to read its App; nothing when the
    // template holds no App.
    static std::optional<AppInfo> Of(const platform::Template& window);
};

// The operating system's apps: every app it knows (appTemplates, by AppName) and the installed
// ones (installedApps, in the order they were found or installed), and which of them opens a file.
class AppRegistry {
public:
    static constexpr const char* kFolder = "Apps/";

    std::map<std::string, AppInfo, std::less<>> appTemplates;
    std::vector<std::string> installedApps;

    // Every template of the "Apps" folder, keyed by its AppName.
    void LoadTemplates();
    const AppInfo* Find(std::string_view appName) const;

    // Appends the name when a template has it ("App ({0}) not found!" in the log otherwise);
    // false when not added. A name may be listed twice.
    bool AddApp(const std::string& name);
    // Removes the first occurrence of the name.
    void RemoveApp(std::string_view name);
    bool IsAppInstalled(std::string_view name) const;

    // The first installed app, in list order, that opens this path: a program file by its name
    // (".exe" and the app's name), any other file by its kind (its extension is the app's
    // FileName). `program` tells which of the two matched.
    struct Match {
        const AppInfo* app = nullptr;
        bool program = false;
        explicit operator bool() const { return app != nullptr; }
    };
    Match ForFile(std::string_view path) const;
};

}  // namespace qx::component::software::os
