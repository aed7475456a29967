/*
 * Keeps a catalogue of app descriptions read from window templates, and a separate list of
 * installed names that refers to it by name. LoadTemplates has to run before AddApp or ForFile can
 * succeed, since both look names up through Find.
 */
#include "component/software/os/AppRegistry.h"

#include <algorithm>

#include "component/software/App.h"
#include "component/software/File.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"

namespace qx::component::software::os {

using namespace qx::platform;

std::optional<AppInfo> AppInfo::Of(const Template& window) {
    std::unique_ptr<GameObject> copy = window.Build();
    App* app = copy ? copy->GetComponent<App>() : nullptr;
    if (!app) return std::nullopt;
    // The values outlive the temporary copy, but window stays a plain pointer, so the template
    // must outlive this record.
    return AppInfo{app->appName, app->fileName, app->icon, app->fileIcon, app->size, &window};
}

void AppRegistry::LoadTemplates() {
    appTemplates.clear();
    for (const std::string& name : Resources::List(kFolder)) {
        const Template* window = Resources::Load(name);
        if (!window) continue;
        std::optional<AppInfo> info = AppInfo::Of(*window);
        if (!info) {
            Log::Warning("the template " + name + " holds no app");
            continue;
        }
        // When two templates share an app name, the one loaded later replaces the earlier.
        appTemplates.insert_or_assign(info->appName, std::move(*info));
    }
}

// The result points into the map, so it must not be kept across LoadTemplates, which clears it.
const AppInfo* AppRegistry::Find(std::string_view appName) const {
    auto it = appTemplates.find(appName);
    return it == appTemplates.end() ? nullptr : &it->second;
}

bool AppRegistry::AddApp(const std::string& name) {
    if (!Find(name)) {
        Log::Warning(Format("App ({0}) not found!", name));
        return false;
    }
    installedApps.push_back(name);
    return true;
}

void AppRegistry::RemoveApp(std::string_view name) {
    auto it = std::find(installedApps.begin(), installedApps.end(), name);
    if (it != installedApps.end()) installedApps.erase(it);
}

bool AppRegistry::IsAppInstalled(std::string_view name) const {
    return std::find(installedApps.begin(), installedApps.end(), name) != installedApps.end();
}

AppRegistry::Match AppRegistry::ForFile(std::string_view path) const {
    const std::string ext = File::Extension(path);
    const std::string stem = File::NameWithoutExtension(path);
    for (const std::string& name : installedApps) {
        const AppInfo* app = Find(name);
        if (!app) continue;
        if (ext == ".exe" && stem == app->appName) return {app, true};
        // Without the empty check, a file with no extension would match any app that opens no
        // kind. For a ".pic" path, the first installed app whose fileName is ".pic" wins.
        if (!ext.empty() && ext == app->fileName) return {app, false};
    }
    return {};
}

}  // namespace qx::component::software::os
