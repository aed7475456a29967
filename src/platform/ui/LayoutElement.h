#pragma once

#include "platform/scene/Component.h"

namespace qx::platform {

class RectTransform;

// A component with an opinion about its object's size inside a layout group (a text's measured
// size, an image's sprite, a group's children). Values below 0 mean "no opinion". Among the
// components of one object the highest layoutPriority wins each value; on a tie the largest.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called by the layout pass before an axis (0 horizontal, 1 vertical) is read, children first.
    // The vertical call comes after every width is final, so wrapped text knows its width.
    virtual void CalculateLayoutInput(int axis) { (void)axis; }
    virtual float minSize(int axis) const { (void)axis; return -1; }
    virtual float preferredSize(int axis) const { (void)axis; return -1; }
    virtual float flexibleSize(int axis) const { (void)axis; return -1; }
    virtual int layoutPriority() const { return 0; }
    // Left out of its parent's layout group altogether.
    virtual bool ignoresLayout() const { return false; }
};

// Sizes set by the template: overrides what the object's other components would say.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore);
    void SetMinSize(int axis, float value);
    void SetPreferredSize(int axis, float value);
    void SetFlexibleSize(int axis, float value);
    // Shorthands for the common template lines.
    void SetMinWidth(float v) { SetMinSize(0, v); }
    void SetMinHeight(float v) { SetMinSize(1, v); }
    void SetPreferredWidth(float v) { SetPreferredSize(0, v); }
    void SetPreferredHeight(float v) { SetPreferredSize(1, v); }
    void SetFlexibleWidth(float v) { SetFlexibleSize(0, v); }
    void SetFlexibleHeight(float v) { SetFlexibleSize(1, v); }

    float minSize(int axis) const override { return min_[axis]; }
    float preferredSize(int axis) const override { return preferred_[axis]; }
    float flexibleSize(int axis) const override { return flexible_[axis]; }
    int layoutPriority() const override { return 1; }
    bool ignoresLayout() const override { return ignoreLayout_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    bool ignoreLayout_ = false;
    float min_[2] = {-1, -1};
    float preferred_[2] = {-1, -1};
    float flexible_[2] = {-1, -1};
};

}  // namespace qx::platform
