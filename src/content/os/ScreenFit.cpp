#include "content/os/ScreenFit.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qx::content {

using namespace qx::platform;

void ScreenFit::LateUpdate() {
    RectTransform* own = RectTransform::Of(gameObject());
    GameObject* parent = gameObject().parent();
    RectTransform* area = parent ? RectTransform::Of(*parent) : nullptr;
    if (!own || !area || design.x <= 0 || design.y <= 0) return;
    const Rect r = area->rect();
    if (r.width <= 0 || r.height <= 0) return;  // not on a screen yet
    const float scale = std::min(r.width / design.x, r.height / design.y);
    const Vector2 size(r.width / scale, r.height / scale);
    const Vector3 scales(scale, scale, 1);
    // Set only on a change, so that a screen at rest is not laid out again every frame.
    if (own->sizeDelta() == size && own->localScale() == scales && own->anchorMin() == Vector2(0.5f, 0.5f) &&
        own->anchorMax() == Vector2(0.5f, 0.5f) && own->anchoredPosition() == Vector2(0, 0))
        return;
    own->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    own->SetAnchoredPosition({0, 0});
    own->SetSizeDelta(size);
    own->SetLocalScale(scales);
}

}  // namespace qx::content
