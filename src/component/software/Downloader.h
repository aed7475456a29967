#pragma once

#include <string>
#include <vector>

#include "component/software/App.h"
#include "component/software/os/AppRegistry.h"
#include "platform/core/Math.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Button;
class Image;
class Text;
class Transform;
}  // namespace qx::platform

namespace qx::component::software {

// The app store of the system: a fixed catalogue of apps, the installed ones marked, installed
// and removed through the operating system with the shared progress bar showing the way. Neither
// can be cancelled; closing the window before one ends leaves the apps as they were.
class Downloader : public App {
public:
    static constexpr int kInstallSteps = 10;
    static constexpr float kInstallStepSeconds = 0.5f;
    static constexpr float kUninstallSeconds = 1.0f;
    static constexpr platform::Color kTextColor{0, 0, 0, 1};
    static constexpr platform::Color kSelectedColor{1, 0, 0, 1};

    // One row: its name (with the button that selects it), its installed marker and its app.
    struct AppBlock {
        platform::Ref<platform::Text> text;
        platform::Ref<platform::Image> installed;
        os::AppInfo app;
    };

    // A row: a name text with a button on it, the installed marker as the row's first child.
    platform::Template appTemplate{"AppBlock", nullptr};
    platform::Ref<platform::Transform> appParent;
    platform::Ref<platform::Button> installButton, uninstallButton;
    // The catalogue in display order, by app name; names the system does not know are left out.
    std::vector<std::string> catalogue;
    std::vector<os::AppInfo> apps;  // the catalogue's apps, taken from the system at the start
    int selected = -1;
    std::vector<AppBlock> appBlocks;

    void SelectText(int index);
    void Install();
    void Uninstall();
    void RefreshInstalled();
    void Close() override;
    void Start() override;

private:
    platform::Sequence InstallSequence(os::AppInfo app);
    platform::Sequence UninstallSequence(std::string appName);
    bool Installed(const std::string& appName) const;
};

}  // namespace qx::component::software
