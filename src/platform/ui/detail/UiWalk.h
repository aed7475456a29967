#pragma once

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform::detail {

// The object's enabled components of one kind, in component order; `count` (from UiParts) lets
// objects without any skip the look.
template <class T, class Fn>
void ForEachPart(GameObject& go, std::uint8_t count, Fn&& fn) {
    if (count == 0) return;
    const auto& components = go.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* t = dynamic_cast<T*>(components[i].get());
        if (t && components[i]->enabled()) fn(*t);
    }
}

template <class Fn>
void ForEachGraphic(GameObject& go, const UiParts& parts, Fn&& fn) {
    if (parts.graphics == 1 && parts.graphic) {
        fn(*parts.graphic);
        return;
    }
    ForEachPart<Graphic>(go, parts.graphics, fn);
}

// A nested canvas that sorts on its own is drawn and hit-tested on its own.
inline bool SortsOnItsOwn(GameObject& go, const UiParts& parts) {
    bool own = false;
    ForEachPart<Canvas>(go, parts.canvases, [&](Canvas& c) { own = own || c.overrideSorting(); });
    return own;
}

}  // namespace qx::platform::detail
