/*
 * Catches a matching item that enters the trigger box, moves it to the insert point and fixes it
 * to the host's body with a joint. The item gets a Connector pointing back here, and UnPlug goes
 * through it so that joint and slot are released together. The in-use flag is set before an item
 * is attached and cleared apart from RemoveComponent, so callers must keep the two in step. An
 * item that is destroyed while held is forgotten a little later, without the usual removal steps.
 */
#include "component/Slot.h"

#include <algorithm>

#include "component/Connector.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "ui/SoundManager.h"
#include "world/Item.h"

namespace qx::component {

using namespace qx::platform;

namespace {

// The material of the template "Hint", built once.
std::shared_ptr<Material> HintMaterial() {
    static std::shared_ptr<Material> material;
    // Remembers a failed search as well, so the template is loaded and the warning logged at most
    // once.
    static bool looked = false;
    if (!looked) {
        looked = true;
        if (const Template* t = Resources::Load("Hint")) {
            if (auto go = t->Build()) {
                if (auto* r = go->GetComponentInChildren<Renderer>(true)) material = r->sharedMaterial();
            }
        }
        if (!material) Log::Warning("no \"Hint\" resource: slot hints use the default material");
    }
    return material;
}

}  // namespace

void Slot::Awake() {
    Invoke([this] { preparing = false; }, 1.0f);
}

BoxCollider* Slot::Volume() const { return GetComponent<BoxCollider>(); }

Vector3 Slot::VolumeCentre() const {
    const BoxCollider* box = Volume();
    return transform().TransformPoint(box ? box->center() : Vector3(0));
}

Transform& Slot::InsertPoint() const { return insertPos ? *insertPos : transform(); }

Vector3 Slot::HeldPosition(const world::Item& item) const { return InsertPoint().TransformPoint(item.slotOffset); }

Quaternion Slot::HeldRotation() const { return InsertPoint().rotation(); }

bool Slot::IsMatch(std::uint8_t code) const {
    return matches.empty() || std::find(matches.begin(), matches.end(), code) != matches.end();
}

void Slot::OnTriggerEnter(Collider& col) {
    if (isUsing || !col.CompareTag(target)) return;
    GameObject& other = col.gameObject();
    if (other.GetComponent<Connector>()) return;
    world::Item* item = other.GetComponent<world::Item>();
    if (!item) {
        Log::Error(gameObject().name() + " didn't have Item Class!");
        return;
    }
    if (!IsMatch(item->match)) return;
    // Claimed before attaching, so any further trigger entry is turned away by the test at the
    // top.
    isUsing = true;
    SetComponent(*item);
}

void Slot::SetComponent(world::Item& item) {
    Transform& point = InsertPoint();
    Transform& t = item.transform();
    // The pose comes before the joint, which holds the two bodies as they stand when it is
    // connected.
    t.SetPositionAndRotation(HeldPosition(item), HeldRotation());
    GameObject& go = item.gameObject();
    if (auto* body = go.GetComponent<Rigidbody>()) {
        // It arrives at rest: the joint should not have to stop it.
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
    }
    auto& joint = go.AddComponent<FixedJoint>();
    joint.SetConnectedBody(GetComponentInParent<Rigidbody>());
    // A glued item gets no break force from the slot.
    if (!item.glue) joint.SetBreakForce(breakForce);
    attachedTransform = &t;
    attachedItem = &item;
    go.AddComponent<Connector>().slot = this;
    go.SetLayer(Layers::kFitted);
    // Keeps the world pose, so becoming a child doesn't shift the item.
    if (setParent) t.SetParent(&point, true);
    if (!preparing && plug) ui::SoundManager::PlayClipAtPoint(plug, transform().position());
    item.OnSlotConnected();
}

void Slot::RemoveComponent() {
    // A local reference, because the members are cleared before the item is told; its callback
    // then finds the slot already without an item.
    Ref<world::Item> item = attachedItem;
    if (attachedTransform) {
        attachedTransform->gameObject().SetLayer(Layers::kDefault);
        if (setParent) attachedTransform->SetParent(nullptr, true);
    }
    // Glue lasts for one stay only: the next slot applies its break force unless the item is glued
    // again.
    if (item) item->glue = false;
    if (unplug) ui::SoundManager::PlayClipAtPoint(unplug, transform().position());
    attachedTransform = nullptr;
    attachedItem = nullptr;
    if (item) item->OnSlotDisconnected();
}

void Slot::UnPlug() {
    if (!isUsing) return;
    // Through the connector, so the joint goes too and the item is not taken straight back.
    if (attachedItem) {
        // Only a Connector that belongs to this slot may be broken. Without one, the slot is
        // released directly below.
        if (auto* connector = attachedItem->GetComponent<Connector>(); connector && connector->slot == this) {
            connector->Break();
            return;
        }
    }
    isUsing = false;
    RemoveComponent();
}

void Slot::HeldItemLost() {
    // Deferred, then checked again: a slot that was freed or holds a live item by that time is
    // left alone.
    Invoke([this] {
        if (isUsing && !attachedItem) ForgetLostItem();
    }, 0.0f);
}

void Slot::ForgetLostItem() {
    isUsing = false;
    attachedTransform = nullptr;
    attachedItem = nullptr;
}

void Slot::EnableHint() {
    // A second call keeps the existing hint instead of adding another cube.
    if (hintRenderer) return;
    BoxCollider* box = Volume();
    auto cube = MakePrimitive(PrimitiveType::Cube, "Hint");
    GameObject* hint = gameObject().AddChild(std::move(cube));
    hint->transform().SetLocalPositionAndRotation(box ? box->center() : Vector3(0), Quaternion(1, 0, 0, 0));
    // Scaled to the trigger box, so the hint shows the space where an item is caught.
    hint->transform().SetLocalScale(box ? box->size() : Vector3(1));
    auto* renderer = hint->GetComponent<MeshRenderer>();
    if (auto material = HintMaterial()) renderer->SetSharedMaterial(material);
    renderer->shadowCastingMode = ShadowCastingMode::Off;
    hint->SetActive(false);
    hintRenderer = renderer;
}

void Slot::ShowHint(bool show) {
    // Does nothing until EnableHint has built the cube, which starts hidden.
    if (hintRenderer) hintRenderer->gameObject().SetActive(show);
}

}  // namespace qx::component
