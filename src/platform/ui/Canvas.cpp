/*
 * Works out how many pixels a canvas covers and how large its units are, and poses its root to
 * match. Changes of mode, scale, camera or parent just mark the layout dirty; the layout pass
 * later calls ApplyScreenPose, which stores the size and scale it used so that ScreenChanged can
 * tell when they no longer hold. Enabled canvases sit in one shared registry, which Gather filters
 * by engine and sorting root.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {
namespace {
// Holds enabled canvases in the order they were enabled, including nested ones and those of other
// engines. The pointers are not owned, which is why the destructor unregisters.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::~Canvas() { Unregister(); }

void Canvas::SetRenderMode(RenderMode mode) {
    if (renderMode_ == mode) return;
    renderMode_ = mode;
    MarkDirty();
}

void Canvas::SetScaleFactor(float factor) {
    constantScale_ = factor > 0 ? factor : 1.0f;
    // A reference resolution takes precedence in scaleFactor, so it is cleared to let the constant
    // apply.
    referenceResolution_ = Vector2(0, 0);
    MarkDirty();
}

void Canvas::SetReferenceResolution(Vector2 resolution, float matchWidthOrHeight) {
    referenceResolution_ = resolution;
    match_ = Mathf::Clamp01(matchWidthOrHeight);
    MarkDirty();
}

float Canvas::scaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    if (referenceResolution_.x > 0 && referenceResolution_.y > 0) {
        Vector2 pixels = pixelSize();
        // Interpolating the logarithms keeps a half-way match fair to both sides.
        float logWidth = std::log2(pixels.x / referenceResolution_.x);
        float logHeight = std::log2(pixels.y / referenceResolution_.y);
        // With a 1920x1080 reference on 3840x1080 pixels the logarithms are 1 and 0: match 0 gives
        // 2, match 1 gives 1 and match 0.5 gives 2^0.5, about 1.41.
        return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
    }
    return constantScale_;
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    MarkDirty();
}

Camera* Canvas::eventCamera() const {
    if (renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera_.get()) return c;
    return renderMode_ == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

// A camera canvas without a camera falls through to the screen's size. Camera sizes are held to at
// least 1, which keeps the logarithms in scaleFactor finite.
Vector2 Canvas::pixelSize() const {
    if (renderMode_ == RenderMode::ScreenSpaceCamera) {
        if (Camera* c = worldCamera_.get()) {
            return {static_cast<float>(std::max(c->pixelWidth(), 1)), static_cast<float>(std::max(c->pixelHeight(), 1))};
        }
    } else if (renderMode_ == RenderMode::WorldSpace) {
        return rectTransform().rect().size();
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::onScreen() const {
    if (renderMode_ != RenderMode::ScreenSpaceCamera) return true;
    Camera* c = worldCamera_.get();
    return !c || !c->targetTexture;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* go = gameObject().parent(); go; go = go->parent()) {
        // A disabled canvas above does not count, so disabling a parent canvas can make this one a
        // root.
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

Canvas& Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* go = gameObject().parent(); go; go = go->parent()) {
        // The walk goes on to the top, so the outermost enabled canvas wins.
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return *root;
}

// The cast is unchecked: the object must carry a RectTransform. MarkDirty tests the type instead.
RectTransform& Canvas::rectTransform() const { return static_cast<RectTransform&>(transform()); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::Gather(const Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry()) {
        if (&c->engine() == &engine && c->isSortingRoot()) out.push_back(c);
    }
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : Registry()) c->rectTransform().EnsureLayout();
}

bool Canvas::ScreenChanged() const {
    if (renderMode_ == RenderMode::WorldSpace) return false;
    return pixelSize() != appliedPixelSize_ || scaleFactor() != appliedScale_;
}

void Canvas::ApplyScreenPose(RectTransform& root) {
    Vector2 pixels = pixelSize();
    float scale = scaleFactor();
    // Written as a negation to catch NaN as well as zero, because the size below is divided by the
    // scale.
    if (!(scale > 0)) scale = 1.0f;
    appliedPixelSize_ = pixels;
    appliedScale_ = scale;
    // Units times scale give pixels: 1920x1080 at scale 1.5 is 1280x720 units. With a pivot of
    // (0.5, 0.5) the position becomes (960, 540), which puts the bottom-left corner at the origin.
    root.sizeDelta_ = pixels / scale;
    root.anchorRef_ = Vector2(0, 0);
    Vector3 position(pixels.x * root.pivot_.x, pixels.y * root.pivot_.y, 0);
    if (root.localPosition() != position) root.SetLocalPosition(position);
    if (root.localRotation() != IdentityRotation()) root.SetLocalRotation(IdentityRotation());
    if (root.localScale() != Vector3(scale, scale, 1)) root.SetLocalScale(Vector3(scale, scale, 1));
}

void Canvas::MarkDirty() {
    if (auto* rt = dynamic_cast<RectTransform*>(&transform())) rt->MarkLayoutDirty();
}

void Canvas::Register() {
    if (registered_) return;
    registered_ = true;
    Registry().push_back(this);
}

void Canvas::Unregister() {
    // The destructor calls this even when OnDisable already has, so a second call must do nothing.
    if (!registered_) return;
    registered_ = false;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::Awake() { MarkDirty(); }

void Canvas::OnEnable() {
    RectTransform::PartEnabled(*this);
    Register();
    MarkDirty();
}

void Canvas::OnDisable() {
    RectTransform::PartDisabled(*this);
    Unregister();
    MarkDirty();
}

void Canvas::OnTransformParentChanged() { MarkDirty(); }

}  // namespace qx::platform
