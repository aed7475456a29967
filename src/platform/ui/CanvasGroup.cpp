/*
 * Combines the canvas groups on an object and its ancestors into one alpha, one interactable flag
 * and one raycast flag. The three queries share ForEachGroup and cache nothing, so a changed group
 * counts from the next query on.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

void CanvasGroup::OnEnable() { RectTransform::PartEnabled(*this); }
void CanvasGroup::OnDisable() { RectTransform::PartDisabled(*this); }

namespace {
// Walks upward from the object itself until fn returns false. A group that ignores its parents is
// still visited, then ends the walk.
template <class Fn>
void ForEachGroup(const GameObject& go, Fn&& fn) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            if (!fn(*group)) return;
            if (group->ignoreParentGroups()) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Nested groups at 0.5 and 0.5 give 0.25; no group gives 1.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // The first group that refuses ends the walk, so one refusal outweighs groups further up.
        allowed = g.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts();
        return allowed;
    });
    return allowed;
}

}  // namespace qx::platform
