/*
 * Handles a renderer's registration with its world and its material slots. owned_ runs parallel to
 * materials_ and records which material in each slot is this renderer's own; the shared setters
 * clear those marks, and the others set them.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderWorld.h"

namespace qx::platform {

Renderer::~Renderer() {
    // Covers a renderer destroyed while still registered, which would leave a dangling pointer in
    // the world's list.
    if (world_) world_->Unregister(*this);
}

void Renderer::OnEnable() { RenderWorld::Of(engine()).Register(*this); }

void Renderer::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.resize(1);
    materials_.front() = std::move(material);
    owned_.resize(materials_.size(), nullptr);
    owned_.front() = nullptr;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), nullptr);
}

// The index must be below the slot count. An empty slot gets a new default material.
std::shared_ptr<Material>& Renderer::OwnSlot(std::size_t index) {
    owned_.resize(materials_.size(), nullptr);
    std::shared_ptr<Material>& slot = materials_[index];
    // Comparing addresses makes the copy happen once; later calls return the same one.
    if (slot && owned_[index] == slot.get()) return slot;
    auto copy = slot ? std::make_shared<Material>(*slot) : std::make_shared<Material>();
    copy->name = (slot ? slot->name : std::string("Default-Material")) + " (Instance)";
    slot = std::move(copy);
    owned_[index] = slot.get();
    return slot;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) materials_.resize(1);
    return OwnSlot(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Marking it as owned stops material() from copying it.
    owned_.front() = materials_.front().get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) OwnSlot(i);
    return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    SetSharedMaterials(std::move(materials));
    for (std::size_t i = 0; i < materials_.size(); ++i) owned_[i] = materials_[i].get();
}

}  // namespace qx::platform
