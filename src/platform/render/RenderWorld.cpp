/*
 * Keeps the lists of enabled cameras, lights and renderers, and turns what a back end saw into
 * visibility notices. Objects register and unregister themselves, and each holds a pointer back to
 * its world, which guards against double entries. OnRender hands the world to the back end, which
 * brackets its MarkVisible calls with BeginVisibility and EndVisibility.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

namespace qx::platform {

RenderSettings& RenderSettings::Current() { return RenderWorld::Current().settings; }

const std::vector<Camera*>& RenderWorld::SortedCameras() {
    // The member vector keeps its capacity, so refilling it rarely allocates.
    sorted_.assign(cameras_.begin(), cameras_.end());
    // Insertion sort: stable, in place (no buffer to allocate every frame), and the list is short.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Camera* c = sorted_[i];
        std::size_t j = i;
        // The strict comparison leaves equal depths in enable order: depths 1, 0, 1 become 0, then
        // the two ones as they were.
        for (; j > 0 && sorted_[j - 1]->depth > c->depth; --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = c;
    }
    return sorted_;
}

void RenderWorld::AddPass(RenderPass& pass) {
    if (std::find(passes_.begin(), passes_.end(), &pass) == passes_.end()) passes_.push_back(&pass);
}

void RenderWorld::RemovePass(RenderPass& pass) { std::erase(passes_, &pass); }

void RenderWorld::Register(Camera& camera) {
    if (camera.world_) return;
    camera.world_ = this;
    cameras_.push_back(&camera);
}

void RenderWorld::Unregister(Camera& camera) {
    if (camera.world_ != this) return;
    camera.world_ = nullptr;
    std::erase(cameras_, &camera);
    // A camera that goes away while being drawn must not stay behind as the current one.
    if (currentCamera_ == &camera) currentCamera_ = nullptr;
}

void RenderWorld::Register(Light& light) {
    if (light.world_) return;
    light.world_ = this;
    lights_.push_back(&light);
}

void RenderWorld::Unregister(Light& light) {
    if (light.world_ != this) return;
    light.world_ = nullptr;
    std::erase(lights_, &light);
}

void RenderWorld::Register(Renderer& renderer) {
    if (renderer.world_) return;
    renderer.world_ = this;
    // The stored index lets Unregister remove a renderer without searching.
    renderer.worldIndex_ = static_cast<std::int32_t>(renderers_.size());
    renderers_.push_back(&renderer);
}

// Fills the gap with the last renderer: taking B from A, B, C leaves A, C, with C now at index 1.
// The removed one's index is reset last, because it may itself be the last entry.
void RenderWorld::Unregister(Renderer& renderer) {
    if (renderer.world_ != this) return;
    const auto index = static_cast<std::size_t>(renderer.worldIndex_);
    Renderer* last = renderers_.back();
    renderers_[index] = last;
    last->worldIndex_ = static_cast<std::int32_t>(index);
    renderers_.pop_back();
    renderer.world_ = nullptr;
    renderer.worldIndex_ = -1;
    // Seen again once enabled again: the next sighting is news.
    renderer.visible_ = false;
}

// Advancing the number makes earlier sightings stale without touching the renderers. The first
// frame is 1, so a renderer never marked, still at 0, counts as unseen.
void RenderWorld::BeginVisibility() { ++visibilityFrame_; }

void RenderWorld::MarkVisible(Renderer& renderer) { renderer.seenFrame_ = visibilityFrame_; }

void RenderWorld::EndVisibility() {
    changed_.clear();
    for (Renderer* r : renderers_) {
        const bool seen = r->seenFrame_ == visibilityFrame_;
        if (seen != r->visible_) {
            r->visible_ = seen;
            // Held as a Ref, so a renderer destroyed by an earlier handler can be noticed below.
            changed_.emplace_back(r);
        }
    }
    // Handlers may enable, disable or destroy things: the list above is not walked while they run.
    for (const Ref<Renderer>& ref : changed_) {
        Renderer* r = ref.get();
        if (!r || !r->isActiveAndEnabled()) continue;
        GameObject& go = r->gameObject();
        // Walked by index with the size read each time, since a handler may add components and
        // move the storage.
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            if (r->visible_) c->OnBecameVisible();
            else c->OnBecameInvisible();
        }
    }
    changed_.clear();
}

bool RenderWorld::InFrustum(const Matrix4& m, const Bounds& b) {
    // Each clip plane as a row combination; a box is out when it lies wholly behind one plane.
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when x, y and z each lie between -w and w in clip space, which gives two
    // planes per axis.
    const Vector4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        // The box's half-size along the plane normal. With normal (1, 0, 0), offset 1 and centre x
        // = -2, a half-width of 0.5 gives -0.5 and is out, while 1.5 gives 0.5 and passes. Only
        // the sign counts, so the planes need no normalising.
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
}

void RenderWorld::OnRender() { RenderBackend::Current().RenderFrame(*this); }

}  // namespace qx::platform
