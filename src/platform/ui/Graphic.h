#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {

class Canvas;
class RectTransform;

// Something drawn on a canvas: an image or a text. Holds state only; a renderer walks the canvas
// (BuildDrawList) and draws what it finds.
//
// Three colours multiply into what is drawn: the graphic's own colour (set by templates and game
// code), its tint (changed by cross-fades: a button's pressed colour, a list row's highlight) and
// the alpha of the canvas groups above it.
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(Color color);
    const Color& tint() const { return tint_; }
    // Touches stop at this graphic (and go to the handlers above it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // Fades the tint to `target` over `duration` seconds (at once when 0 or inactive). Without
    // useAlpha the tint keeps its alpha.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Colour × tint × the canvas groups' alpha.
    Color drawColor() const;
    RectTransform& rectTransform() const;
    // The nearest canvas at or above it, or none.
    Canvas* canvas() const;

    // A finer hit test inside the rectangle, for shaped graphics. localPoint is relative to the pivot.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const {
        (void)localPoint;
        return true;
    }

    // Counts changes to what it draws, so a renderer can keep its meshes until they change.
    std::uint32_t version() const { return version_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void SetVerticesDirty() { ++version_; }
    // Marks the layout when this graphic's size opinion changed and something uses it.
    void SetLayoutDirty();

private:
    Sequence Fade(Color from, Color to, float duration, bool realtime);
    void SetTint(Color tint);

    Color color_ = Color::white();
    Color tint_ = Color::white();
    Color fadeTarget_ = Color::white();
    bool raycastTarget_ = true;
    std::uint32_t version_ = 1;
    SequenceHandle fade_;
};

}  // namespace qx::platform
