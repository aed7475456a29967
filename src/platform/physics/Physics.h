#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Layers.h"

namespace qx::platform {

class Collider;

// Whether a query reports trigger volumes: as the global setting says, never, or always.
enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

// Queries and settings of the current engine's physics world. Queries see every change made so
// far: colliders added or removed and, while autoSyncTransforms is on (the default), transforms
// moved by code since the last step. A layer mask names the layers a query may hit.
class Physics {
public:
    static constexpr std::uint32_t IgnoreRaycastLayer = 1u << Layers::kIgnoreRaycast;
    static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr std::uint32_t AllLayers = LayerMask::kEverything;

    // The nearest hit along the ray within maxDistance. direction need not have unit length.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              LayerMask layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A ball swept along the direction: the first collider it touches (distance is how far the
    // ball's centre travelled).
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, LayerMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider that touches or lies inside the ball, each once.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // m/s²; (0, -9.81, 0) to begin with. Zero gravity lets bodies float.
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // Whether queries report triggers when they leave it to this setting (default false).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    // Brings bodies and colliders up to date with transforms moved by code, now.
    static void SyncTransforms();

    // The layer collision matrix: colliders on two ignored layers pass through each other and
    // never report contacts or overlaps.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace qx::platform
