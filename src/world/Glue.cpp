/*
 * Fixes a slotted item in place on contact and then uses itself up. All checks come before the
 * first change, so touching something unsuitable leaves the tube usable.
 */
#include "world/Glue.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "world/Item.h"

namespace qx::world {

using namespace qx::platform;

void Glue::OnCollisionEnter(const Collision& collision) {
    if (used_ || !collision.collider || collision.collider->CompareTag("Glue")) return;
    GameObject& other = collision.collider->gameObject();
    Item* item = other.GetComponent<Item>();
    if (!item || item->glue) return;
    FixedJoint* joint = other.GetComponent<FixedJoint>();
    if (!joint) return;  // not fitted into a slot
    item->glue = true;
    // An infinite break force means no load can part the joint.
    joint->SetBreakForce(Mathf::Infinity);
    used_ = true;
    Destroy(&gameObject());
}

}  // namespace qx::world
