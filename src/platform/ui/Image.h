#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Rect.h"

namespace qx::platform {

struct Sprite;
class Texture2D;

// A picture on a canvas: a sprite, or a whole texture (a camera picture, a photo) when there is
// no sprite, or a plain rectangle of its colour when there is neither.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    // The part of the texture shown, 0 to 1 (textures only).
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);

    Type type() const { return type_; }
    void SetType(Type type);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // How much of a filled image shows, 0 to 1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Where the fill starts: 0 left or bottom (1 right or top); radial fills count 0 to 3 from the bottom.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);

    float minSize(int axis) const override { (void)axis; return 0; }
    // The picture's own size in pixels.
    float preferredSize(int axis) const override;

private:
    void Changed(bool sizeChanged);

    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// Hides what lies outside its rectangle and keeps touches from reaching it (a scroll view's viewport).
class RectMask2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qx::platform
