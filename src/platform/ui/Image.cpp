/*
 * Keeps what an image shows and how it is filled, and passes changes on to the base graphic. Each
 * change raises the version; only a new sprite or texture can alter the preferred size, so only
 * those mark the layout as well.
 */
#include "platform/ui/Image.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {

void Image::Changed(bool sizeChanged) {
    SetVerticesDirty();
    if (sizeChanged) SetLayoutDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    Changed(true);
}

void Image::SetTexture(std::shared_ptr<Texture2D> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    Changed(true);
}

void Image::SetUvRect(Rect uv) {
    uvRect_ = uv;
    Changed(false);
}

void Image::SetType(Type type) {
    type_ = type;
    Changed(false);
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    Changed(false);
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so that setting 1.5 on a full image changes nothing.
    amount = Mathf::Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    Changed(false);
}

void Image::SetFillOrigin(int origin) {
    fillOrigin_ = origin;
    Changed(false);
}

void Image::SetFillClockwise(bool value) {
    fillClockwise_ = value;
    Changed(false);
}

void Image::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    Changed(false);
}

// Tells the RectTransform about the mask, whose parts the hit walk consults.
void RectMask2D::OnEnable() { RectTransform::PartEnabled(*this); }
void RectMask2D::OnDisable() { RectTransform::PartDisabled(*this); }

// The sprite comes before the texture: a 64 by 32 sprite rectangle gives 64 for axis 0 and 32 for
// axis 1. With neither, the image asks for no room.
float Image::preferredSize(int axis) const {
    if (sprite_) {
        Vector4 r = sprite_->textureRect();
        return axis == 0 ? r.z : r.w;
    }
    if (texture_) return static_cast<float>(axis == 0 ? texture_->width() : texture_->height());
    return 0;
}

}  // namespace qx::platform
