#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Image;
class RectTransform;
struct Sprite;
}  // namespace qx::platform
namespace qx::component::software::os {
class OperatingSystem;
}

namespace qx::component::software {

// One entry of the system menu bar while an app runs.
struct MenuItem {
    std::shared_ptr<platform::Sprite> icon;  // the menu button's image
    std::string name;                        // its label (may be empty: the icon alone)
    std::function<void()> onClick;
};

// A program of the in-game operating system: a window template in the "Apps" folder that the
// system copies into its application area when a file is opened, and destroys when it closes.
// It knows its name (also its program file's, AppName + ".exe"), its icons, the one file kind it
// opens and the room its program file takes.
//
// One run: the system copies the template → Init(system) → subscribes to AppClosed →
// Open(content) → the engine's start step (Start) → the user works → Close() → the window is
// destroyed → AppClosed. Overrides of Open and Start call the base first; overrides of Close
// release their own things first and then call the base.
class App : public platform::Component {
public:
    std::string appName;
    std::shared_ptr<platform::Sprite> icon;       // the program file's icon
    std::string fileName;                         // the kind it opens, ".pic"; empty for none
    std::shared_ptr<platform::Sprite> fileIcon;   // icon of files of that kind
    std::int32_t size = 0;                        // of the program file, in the file system's unit
    std::vector<MenuItem> MenuBar;
    platform::Event<> AppClosed;
    platform::Ref<os::OperatingSystem> system;
    std::shared_ptr<platform::Sprite> maximizeSprite, normalSprite;
    platform::Ref<platform::Image> windowState;  // the maximise/restore button's image
    bool maximized = false;
    platform::Ref<platform::RectTransform> rect;
    platform::Vector2 defaultSize{0, 0};

    const std::string& AppName() const { return appName; }
    const std::shared_ptr<platform::Sprite>& Icon() const { return icon; }
    const std::string& FileName() const { return fileName; }
    const std::shared_ptr<platform::Sprite>& FileIcon() const { return fileIcon; }

    void Init(os::OperatingSystem& os);
    // The opened file's content (empty for a program file). The base asks the system to show
    // this app's menu bar.
    virtual void Open(const std::string& content);
    // Destroys the window, then raises AppClosed (once, however often it is called).
    virtual void Close();
    // Fills the application area, or goes back to the centre at defaultSize.
    void Maximize();
    // The normal size; applied at once unless maximised, else when restored.
    void SetDefaultSize(platform::Vector2 size);

    // The start step: takes the window's rectangle and its size as defaultSize.
    void Start() override;

protected:
    // Whether the system menu bar shows while this app runs.
    virtual bool ShowMenuBar() const { return true; }

private:
    // `size`, no larger than the area the window opens in.
    platform::Vector2 Fitted(platform::Vector2 size);

    platform::RectTransform* Window();
    bool closed_ = false;
};

}  // namespace qx::component::software
