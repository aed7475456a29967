/*
 * Checks the list of apps against the window templates registered for it, the installer's choice
 * of apps and the translation table. The template tests first register the system screens and then
 * look windows up by folder and app name, since that path ties an entry to its window. A window's
 * details are read from its template, and it is built only where its program class or the
 * installer's list matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "component/software/App.h"
#include "component/software/os/AppRegistry.h"
#include "component/software/os/Installer.h"
#include "content/apps/AppWindows.h"
#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "support/SystemScreens.h"
#include "support/World.h"

using namespace qx;
using content::AppEntry;
using content::AppWindows;

namespace {

// Every app of the game by its AppName, as the console's scripts know them.
const char* const kAppNames[] = {"Terminal", "DiskManager",   "Downloader", "FileManager", "TextEditor", "Miner",
                                 "Market",   "Paint",         "Animator",   "Virus",       "Browser",    "MyDevices",
                                 "ColorSettings", "Benchmark", "Overclock", "Info",        "Personalization", "Video",
                                 "CameraApp", "Pong"};

}  // namespace

TEST(AppCatalogue, HasOneEntryPerAppAndTemplatesOnlyForTheAvailableOnes) {
    test::World world;
    test::RegisterSystemScreensOnce();
    std::set<std::string> names;
    for (const AppEntry& e : AppWindows::Entries()) {
        // Inserting into the set fails on a repeated name, which catches duplicates while the set
        // is being collected for the checks after the loop.
        EXPECT_TRUE(names.insert(e.appName).second) << e.appName << " twice";
        EXPECT_GT(e.size, 0) << e.appName;
        EXPECT_TRUE(e.fileName.empty() || e.fileName.starts_with(".")) << e.appName;
        const platform::Template* window = platform::Resources::Load(std::string(AppWindows::kFolder) + e.appName);
        // Checked in both directions: an available app must have a window, and an unavailable one
        // must not have one by accident.
        EXPECT_EQ(window != nullptr, e.available) << e.appName;
        if (!window) continue;
        auto info = component::software::os::AppInfo::Of(*window);
        ASSERT_TRUE(info) << e.appName;
        EXPECT_EQ(info->appName, e.appName);
        EXPECT_EQ(info->fileName, e.fileName);
        EXPECT_NE(info->icon, nullptr) << e.appName;
        // A file icon belongs exactly to those apps that name a file extension.
        EXPECT_EQ(info->fileIcon != nullptr, !e.fileName.empty()) << e.appName;
    }
    for (const char* name : kAppNames) EXPECT_TRUE(names.count(name)) << name << " is missing from assets/apps.json";
    // Each listed name has been found by now, so equal counts (20) leave no room for an entry the
    // list lacks. A new app must be added to both.
    EXPECT_EQ(names.size(), std::size(kAppNames));

    for (const char* name : {"Terminal", "DiskManager", "Downloader"}) {
        const platform::Template* window = platform::Resources::Load(std::string(AppWindows::kFolder) + name);
        ASSERT_NE(window, nullptr) << name;
        std::unique_ptr<platform::GameObject> built = window->Build();
        auto* app = built->GetComponent<component::software::App>();
        ASSERT_NE(app, nullptr);
        // The lookup accepts derived classes, and typeid on the object gives its real type. A
        // window carrying only the base App would therefore fail here.
        EXPECT_NE(typeid(*app), typeid(component::software::App)) << name << " has a program of its own";
    }
}

TEST(AppCatalogue, TheInstallerPreinstallsTheTerminalAndTheDownloader) {
    test::World world;
    test::RegisterSystemScreensOnce();
    const platform::Template* screen = platform::Resources::Load(component::software::os::Installer::kTemplate);
    ASSERT_NE(screen, nullptr);
    std::unique_ptr<platform::GameObject> built = screen->Build();
    auto* installer = built->GetComponent<component::software::os::Installer>();
    ASSERT_NE(installer, nullptr);
    std::set<std::string> preinstalled;
    for (const platform::Template* app : installer->preinstalledApps) {
        // Templates without app details are passed over; only the names checked below are
        // required, so more apps may be preinstalled.
        if (auto info = component::software::os::AppInfo::Of(*app)) preinstalled.insert(info->appName);
    }
    for (const char* name : {"Terminal", "Downloader", "FileManager", "TextEditor"}) EXPECT_TRUE(preinstalled.count(name)) << name;
}

TEST(AppCatalogue, EveryNameTheDownloaderShowsIsTranslated) {
    frame::Localization::ReloadTable();
    for (const char* language : {"EN", "DE"}) {
        frame::Localization::SetLanguage(language);
        for (const char* name : {"DiskManager", "FileManager", "TextEditor", "Downloader", "MyDevices", "ColorSettings", "CameraApp"}) {
            // A name counts as translated when its text differs from the key, in English too, so
            // an entry that merely repeats its key fails.
            EXPECT_NE(frame::Localization::GetText(name), name) << language << " " << name;
        }
    }
    // The language is shared state, so it goes back to English for whatever runs next.
    frame::Localization::SetLanguage("EN");
}
