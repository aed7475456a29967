#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace qx::platform

namespace qx::component::software::os {

// The system's one progress display for apps' long operations (copying, formatting, installing):
// a title, a coloured bar the caller moves, and a cancel button that works only when the caller
// can cancel. The caller owns the work and its pace; this only shows it.
class ProgressBar : public platform::Component {
public:
    platform::Ref<platform::Text> progressTitle;
    platform::Ref<platform::Slider> progressSlider;  // 0 to 1
    platform::Ref<platform::Image> progressImage;    // the bar's fill
    platform::Ref<platform::Button> progressButton;  // cancel
    std::function<void()> cancelCallback;

    // The colours callers use: copying, uploading and downloading; formatting; uninstalling.
    static constexpr platform::Color kCopyColor{0.3f, 1, 0.3f, 1};
    static constexpr platform::Color kFormatColor{1, 0.8f, 0.3f, 1};
    static constexpr platform::Color kUninstallColor{1, 0.3f, 0.3f, 1};

    void CallProgressBar(const std::string& name, platform::Color barColor, std::function<void()> cancelCallback = {});
    void SetProgress(float value);
    // The cancel button: hides the bar and tells the caller.
    void CancelProgress();
    // The caller finished.
    void CloseProgressBar();

    bool Showing() const;
    float Progress() const;
};

}  // namespace qx::component::software::os
