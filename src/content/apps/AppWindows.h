#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace qx::platform
namespace qx::component::software {
class App;
}

namespace qx::content {

// An app as the "Apps" folder describes it (assets/apps.json): what the system and the installer
// read from its template, and how its window looks.
struct AppEntry {
    std::string appName;   // also the program file's name and the template's: "Apps/" + appName
    std::string title;     // the window's title (a translation key)
    std::string fileName;  // the kind it opens, ".txt"; empty for none
    std::int32_t size = 0; // of the program file
    std::string glyph;     // its icon's glyph: "terminal", "folder", "document", "download", …
    platform::Color color{0.3f, 0.4f, 0.9f, 1};
    platform::Vector2 window{640, 440};  // normal size on the 1024 × 768 screen
    // False for an app whose program is not built yet: it stays in the catalogue's data but is no
    // template, so no system knows it and the downloader does not offer it.
    bool available = true;
};

// The parts of a built app window, for the app's own builder.
struct AppWindowParts {
    platform::GameObject* root = nullptr;     // the window, carrying the App
    platform::GameObject* content = nullptr;  // the area below the title bar, to fill
    platform::Text* title = nullptr;
    platform::Button* close = nullptr;        // labelled "X"
    platform::Button* maximize = nullptr;
    platform::Image* maximizeImage = nullptr;
};

// Makes an app's own component on the window and fills the content area. An app without a
// builder of its own gets a plain App and an empty window.
using AppBuilder = std::function<component::software::App&(const AppEntry& entry, const AppWindowParts& parts)>;

class AppWindows {
public:
    static constexpr const char* kFolder = "Apps/";

    // Registers the app's builder; call it before the app is first opened (order against
    // Register does not matter: templates look their builder up when they are built).
    static void RegisterBuilder(const std::string& appName, AppBuilder builder);
    // Reads assets/apps.json and registers "Apps/" + appName for each available entry.
    static void Register();
    // Every entry of assets/apps.json in its order, the unavailable ones included.
    static const std::vector<AppEntry>& Entries();

    // A detached, centred window in the desktop look: title bar with the maximise button and the
    // close button "X", wired to the App that `build` puts on it, and the entry's data on that App.
    static std::unique_ptr<platform::GameObject> Build(const AppEntry& entry);
};

}  // namespace qx::content
