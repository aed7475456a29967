/*
 * Runs one shared progress display on a caller's behalf. CallProgressBar sets it up at zero and
 * raises it above its siblings, SetProgress moves it, and CancelProgress or CloseProgressBar hides
 * it; of these two, only CancelProgress runs the stored callback. A second CallProgressBar in
 * between takes over the bar and drops the first caller's callback without running it.
 */
#include "component/software/os/ProgressBar.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::component::software::os {

using namespace qx::platform;

void ProgressBar::CallProgressBar(const std::string& name, Color barColor, std::function<void()> cancel) {
    if (Text* title = progressTitle.get()) title->SetText(name);
    if (Image* fill = progressImage.get()) fill->SetColor(barColor);
    cancelCallback = std::move(cancel);
    if (Button* button = progressButton.get()) button->SetInteractable(static_cast<bool>(cancelCallback));
    SetProgress(0);
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
}

void ProgressBar::SetProgress(float value) {
    if (Slider* slider = progressSlider.get()) slider->SetValueWithoutNotify(value);
}

void ProgressBar::CancelProgress() {
    // Moved to a local and the member emptied before the call, so a callback stored by a
    // CallProgressBar made from inside this one is not wiped.
    auto cancel = std::move(cancelCallback);
    cancelCallback = nullptr;
    // Hidden first, so a caller that starts again from its cancel keeps its new bar.
    gameObject().SetActive(false);
    if (cancel) cancel();
}

void ProgressBar::CloseProgressBar() {
    cancelCallback = nullptr;
    gameObject().SetActive(false);
}

bool ProgressBar::Showing() const { return gameObject().activeSelf(); }

float ProgressBar::Progress() const { return progressSlider ? progressSlider->value() : 0.0f; }

}  // namespace qx::component::software::os
