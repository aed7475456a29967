#include "component/software/App.h"

#include <algorithm>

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

// Screens differ in size: a window never gets larger than the area it opens in, so its title bar
// and close button stay within reach.
Vector2 App::Fitted(Vector2 size) {
    GameObject* parent = gameObject().parent();
    RectTransform* area = parent ? RectTransform::Of(*parent) : nullptr;
    if (!area) return size;
    const Rect r = area->rect();
    if (r.width <= 0 || r.height <= 0) return size;  // not laid out: nothing to fit into
    return {std::min(size.x, r.width), std::min(size.y, r.height)};
}

void App::Start() {
    if (RectTransform* window = Window()) {
        const Rect r = window->rect();
        defaultSize = Fitted(Vector2(r.width, r.height));
        if (!maximized) window->SetSizeDelta(defaultSize);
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
    defaultSize = Fitted(size);
    if (maximized) return;
    if (RectTransform* window = Window()) window->SetSizeDelta(defaultSize);
}

}  // namespace qx::component::software
