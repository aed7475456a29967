#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace qx::platform {

class RenderWorld;

enum class ShadowCastingMode { Off, On, ShadowsOnly };
enum class RendererKind : std::uint8_t { Mesh, Line, Particles };

// Base of what draws something: materials, shadows, visibility. The layer is the object's.
//
// sharedMaterial() is the material as assigned, possibly shared with other renderers; material()
// gives this renderer a copy of its own the first time it is called (named "NAME (Instance)") and
// the same copy afterwards, so changing it changes this renderer only. Assigning through
// SetMaterial counts as this renderer's own; SetSharedMaterial does not.
class Renderer : public Component {
public:
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own first material (a default one when it has none).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);
    // Every slot made this renderer's own.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Among blended renderers: higher draws later (on top).
    int sortingOrder = 0;

    // Seen by some camera in the last drawn frame (always false without a drawing back end).
    bool isVisible() const { return visible_; }
    // In world space.
    virtual Bounds bounds() const = 0;
    RendererKind kind() const { return kind_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Renderer(RendererKind kind) : kind_(kind) {}

private:
    friend class RenderWorld;
    std::shared_ptr<Material>& OwnSlot(std::size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<const Material*> owned_;  // per slot: the copy this renderer made or was given
    RenderWorld* world_ = nullptr;
    std::int32_t worldIndex_ = -1;
    std::uint64_t seenFrame_ = 0;
    RendererKind kind_;
    bool visible_ = false;
};

}  // namespace qx::platform
