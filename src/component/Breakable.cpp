/*
 * Breaks the Hardware on the same object once a collision's impulse reaches breakForce.
 */
#include "component/Breakable.h"

#include "component/Hardware.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

namespace qx::component {

using namespace qx::platform;

void Breakable::Start() {
    if (!source) source = GetComponent<AudioSource>();
}

void Breakable::OnCollisionEnter(const Collision& collision) {
    if (collision.impulseMagnitude() < breakForce) return;
    auto* hardware = GetComponent<Hardware>();
    // Hardware that is already broken is passed over, so further knocks neither replay the sound
    // nor damage it again.
    if (!hardware || hardware->Damaged()) return;
    if (breakSound && source) source->PlayOneShot(breakSound);
    hardware->Damage();
}

}  // namespace qx::component
