/*
 * Remembers the last state sent to the animator and sends its opposite on each Play, by default
 * true first.
 */
#include "ui/DoAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Animator.h"

namespace qx::ui {

void DoAnimation::Awake() {
    if (!animator) animator = GetComponent<platform::Animator>();
}

void DoAnimation::Play() {
    played = !played;
    if (platform::Animator* a = animator.get()) a->SetBool(parameter, played);
}

}  // namespace qx::ui
