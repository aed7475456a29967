/*
 * Follows the lid every frame: the particles' emitting state is compared with Open, and steam and
 * refill zone are switched together only when the two differ. Without particles the refill zone is
 * left as it is.
 */
#include "component/LiquidNitrogenTank.h"

#include <cmath>

#include "platform/physics/HingeJoint.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace qx::component {

bool LiquidNitrogenTank::Open() const { return cover && std::fabs(cover->angle()) > kOpenAngle; }

void LiquidNitrogenTank::Update() {
    if (!particle) return;
    const bool open = Open();
    if (open && !particle->isEmitting()) {
        particle->Play();
        if (refillRange) refillRange->SetActive(true);
    } else if (!open && particle->isEmitting()) {
        particle->Stop();
        if (refillRange) refillRange->SetActive(false);
    }
}

}  // namespace qx::component
