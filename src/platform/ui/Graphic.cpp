/*
 * Holds the colours of a thing drawn on a canvas and reports changes to them. A new colour or tint
 * raises the version a renderer compares, while a change of size goes to SetLayoutDirty, which
 * marks the layout when a fitter or a parent's layout group depends on it. Cross-fades run as a
 * sequence that steps the tint frame by frame. Starting another fade or disabling the graphic
 * stops the running one.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {

void Graphic::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetTint(Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    SetVerticesDirty();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = tint_.a;
    fade_.Stop();
    // Kept before the fade starts, so that OnDisable can jump to the end colour.
    fadeTarget_ = target;
    if (duration <= 0 || !isActiveAndEnabled()) {
        SetTint(target);
        return;
    }
    fade_ = StartSequence(Fade(tint_, target, duration, ignoreTimeScale));
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Sequence Graphic::Fade(Color from, Color to, float duration, bool realtime) {
    float elapsed = 0;
    while (elapsed < duration) {
        co_await NextFrame{};
        elapsed += realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
        SetTint(Color::Lerp(from, to, elapsed / duration));
    }
}

void Graphic::OnEnable() { RectTransform::PartEnabled(*this); }

void Graphic::OnDisable() {
    RectTransform::PartDisabled(*this);
    // A fade cut short by hiding lands where it was going.
    if (!fade_.running()) return;
    fade_.Stop();
    SetTint(fadeTarget_);
}

Color Graphic::drawColor() const {
    Color c = color_ * tint_;
    // The groups' alpha is looked up on each call, not stored with the graphic.
    c.a *= CanvasGroup::AlphaAt(gameObject());
    return c;
}

// The cast is unchecked: the object must have a RectTransform as its transform.
RectTransform& Graphic::rectTransform() const { return static_cast<RectTransform&>(transform()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::SetLayoutDirty() {
    // A change made while layout is running must not mark it dirty again.
    if (RectTransform::inLayoutPass()) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    bool used = rt->parts().fitters > 0;
    if (!used) {
        GameObject* parent = gameObject().parent();
        const RectTransform* prt = parent ? RectTransform::Of(*parent) : nullptr;
        used = prt && prt->parts().layoutGroups > 0;
    }
    if (used) rt->MarkLayoutDirty();
}

}  // namespace qx::platform
