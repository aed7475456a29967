#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {

class Camera;
class Engine;
class RectTransform;
namespace detail {
class LayoutPass;
}

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a piece of interface. An overlay canvas covers the game's screen and its units are
// screen pixels divided by the scale factor; a camera canvas does the same for its camera's
// picture (a display camera drawing into a texture); a world-space canvas is a rectangle in the
// room, seen through the cameras.
//
// Layout poses the root of a screen canvas so that world space is the canvas's pixel space
// (origin at the bottom-left corner, y up): a graphic's world corners are its pixels on screen.
//
// A canvas below another canvas is part of it unless it overrides the sorting order, in which case
// it is drawn and hit-tested on its own.
class Canvas : public Component {
public:
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // Scaling of screen canvases: a constant factor, or, with a reference resolution, whatever
    // makes the reference fit the screen's width (match 0) or height (match 1) or in between.
    void SetScaleFactor(float factor);
    void SetReferenceResolution(Vector2 resolution, float matchWidthOrHeight = 0);
    Vector2 referenceResolution() const { return referenceResolution_; }
    // The factor in effect now.
    float scaleFactor() const;

    // The camera that draws a camera canvas and through which a world-space canvas is touched
    // (none: a camera canvas acts as an overlay; a world canvas uses the main camera).
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera);
    Camera* eventCamera() const;

    // The pixels a screen canvas covers: the screen's, or its camera's picture.
    Vector2 pixelSize() const;
    // Drawn on the game's screen itself (not into a texture).
    bool onScreen() const;

    bool isRootCanvas() const;
    Canvas& rootCanvas() const;
    // Drawn and hit-tested as a canvas of its own: a root, or a nested canvas overriding sorting.
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting_; }
    RectTransform& rectTransform() const;

    // Every enabled sorting-root canvas of this engine, in the order they were enabled.
    static const std::vector<Canvas*>& All();
    // Those of one engine, into `out` (cleared first).
    static void Gather(const Engine& engine, std::vector<Canvas*>& out);
    // Runs pending layout passes of every canvas now.
    static void ForceUpdateCanvases();

    // The screen or the camera changed since the last layout pass.
    bool ScreenChanged() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class detail::LayoutPass;
    // Sets the root's size, scale and position for a screen canvas (the layout pass calls it).
    void ApplyScreenPose(RectTransform& root);
    void MarkDirty();
    void Register();
    void Unregister();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    bool registered_ = false;
    float constantScale_ = 1.0f;
    Vector2 referenceResolution_{0, 0};
    float match_ = 0;
    Ref<Camera> worldCamera_;
    Vector2 appliedPixelSize_{0, 0};
    float appliedScale_ = 0;
};

}  // namespace qx::platform
