#pragma once

namespace qx::world {

// Something an explosion damages: the explosion calls it once per explosion.
class IExplosionDamageHandler {
public:
    virtual ~IExplosionDamageHandler() = default;
    virtual void OnExplosionDamage() = 0;
};

}  // namespace qx::world
