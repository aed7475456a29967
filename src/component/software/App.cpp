#include "component/software/App.h"

#include "component/software/os/OperatingSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace qx::component::software {

using namespace qx::platform;

void App::Init(os::OperatingSystem& os) { system = &os; }

void App::Open(const std::string& /*content*/) {
    if (ShowMenuBar()) {
        if (os::OperatingSystem* os = system.get()) os->ShowMenuBar(*this);
    }
}

RectTransform* App::Window() {
    if (!rect) rect = RectTransform::Of(gameObject());
    return rect.get();
}

void App::Start() {
    if (RectTransform* window = Window()) {
        const Rect r = window->rect();
        defaultSize = Vector2(r.width, r.height);
    }
}

void App::Close() {
    if (closed_) return;
    closed_ = true;
    // Gone from the screen at once, and its sequences with it; freed at the end of the frame.
    gameObject().SetActive(false);
    Destroy(&gameObject());
    AppClosed.Raise();
}

void App::Maximize() {
    maximized = !maximized;
    RectTransform* window = Window();
    if (maximized) {
        if (window) {
            window->SetAnchors({0, 0}, {1, 1});
            window->SetSizeDelta({0, 0});
            window->SetAnchoredPosition({0, 0});
        }
        if (Image* state = windowState.get()) state->SetSprite(normalSprite);
    } else {
        if (window) {
            window->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            window->SetSizeDelta(defaultSize);
            window->SetAnchoredPosition({0, 0});
        }
        if (Image* state = windowState.get()) state->SetSprite(maximizeSprite);
    }
}

void App::SetDefaultSize(Vector2 size) {
    defaultSize = size;
    if (maximized) return;
    if (RectTransform* window = Window()) window->SetSizeDelta(size);
}

}  // namespace qx::component::software
