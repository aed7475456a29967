#pragma once

#include "platform/physics/Collider.h"

namespace qx::platform {

// A box in the object's frame; centre and size can change at any time.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return size_; }  // metres, before the object's scale
    void SetSize(Vector3 size);

protected:
    Vector3 LocalCenter() const override { return center_; }
    btCollisionShape* CreateShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace qx::platform
