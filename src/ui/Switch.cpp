/*
 * Stores the new state, raises the event, then lets the subclass redraw, so listeners run before
 * the look changes. Hit goes through the same setter.
 */
#include "ui/Switch.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

namespace qx::ui {

using namespace qx::platform;

void Switch::SetIsOn(bool value) {
    isOn = value;
    onToggle.Raise(value);
    OnToggleChanged();
}

void SimpleSwitch::OnToggleChanged() {
    if (transition == Transition::Transform) {
        if (Transform* b = button.get()) b->SetLocalEulerAngles(Vector3(0, 0, isOn ? 10.0f : -10.0f));
    } else if (Renderer* r = rend.get()) {
        r->SetSharedMaterial(isOn ? onMaterial : offMaterial);
    }
}

void SimpleSwitch::Hit() {
    SetIsOn(!IsOn());
    // Picked after the flip, so going from off to on plays onSound.
    const std::shared_ptr<AudioClip>& sound = isOn ? onSound : offSound;
    if (AudioSource* s = source.get(); s && sound) s->PlayOneShot(sound);
}

}  // namespace qx::ui
