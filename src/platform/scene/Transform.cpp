/*
 * Keeps the local pose as the source of truth and derives the world matrix and rotation from it on
 * demand. Local setters store values and call Invalidate, which marks the subtree stale; the next
 * world read runs Recompute, which first brings the parents up to date. World setters convert
 * their input into the parent's space and then use the local setters. The hierarchy itself lives
 * in the GameObjects and scenes, so the parent and sibling methods edit those owning lists.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Assert.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace qx::platform {

// Marks this transform and its descendants stale without computing anything, so several writes in
// a row cost one matrix rebuild at the next read. The walk goes on through a dirty transform whose
// hasChanged was cleared from outside, because that mark has to be set again.
void Transform::Invalidate() {
    // A dirty transform has dirty descendants (a child is only cleaned through its parent), so
    // the walk can stop there unless it still owes the change marks.
    if (dirty_ && hasChanged) return;
    dirty_ = true;
    hasChanged = true;
    ++worldVersion_;
    OnWorldChanged();
    for (const auto& child : gameObject().children()) child->transform().Invalidate();
}

void Transform::Recompute() const {
    // Read right to left: a point is scaled, then rotated, then moved. With scale 2, no rotation
    // and position (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0).
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    if (Transform* p = parent()) {
        world_ = p->localToWorldMatrix() * local;
        // Rotation is accumulated on its own, because a matrix that also holds scale does not give
        // it back directly.
        worldRotation_ = p->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

// The reference points at the cache, which a later Recompute overwrites; copy the matrix to keep
// an old pose.
const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(Quaternion r) {
    // Normalised on every write, so that rotations built from repeated products do not drift away
    // from unit length.
    localRotation_ = glm::normalize(r);
    Invalidate();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Invalidate();
}
// Sets both values before a single Invalidate, which saves a second walk over the children.
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion r) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    Invalidate();
}

// Column 3 of the matrix holds the translation.
Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

// Multiplies the scales axis by axis up the chain, so 2 under a parent of 3 gives 6. Rotations
// between the levels are left out, which makes the result approximate under a rotated, unevenly
// scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(Vector3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion r) {
    Transform* par = parent();
    // The world rotation is parent * local, so the local one is inverse(parent) * world; the order
    // of the factors matters.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    Transform* par = parent();
    if (par) SetLocalPositionAndRotation(par->InverseTransformPoint(p), glm::inverse(par->rotation()) * r);
    else SetLocalPositionAndRotation(p, r);
}

// The w of 1 lets the translation apply. TransformVector passes 0, which keeps rotation and scale
// but drops the translation.
Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(v, 0.0f));
}

// In Self space the delta is turned by the rotation but not scaled, so a delta of 1 moves one
// world unit along the object's own axis whatever its scale.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::Self) SetPosition(position() + TransformDirection(delta));
    else SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left to turn about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

// Swings the offset from the point and turns the object by the same rotation, so it keeps the same
// side towards the point. At (3, 0, 0), half a turn about the y axis through (2, 0, 0) ends at (1,
// 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // A target on top of the object gives no direction, so the rotation is left alone.
    if (glm::length(dir) < 1e-9f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return gameObject().childCount(); }
Transform* Transform::GetChild(std::size_t index) const { return &gameObject().GetChild(index)->transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* go = gameObject().Find(path);
    return go ? &go->transform() : nullptr;
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform&>(*t);
}

// A transform counts as a child of itself; SetParent relies on this to reject an object as its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Returns the list that owns the object: its parent's children, or the scene's roots. Callers
// first rule out an object with neither.
std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList(GameObject& go) {
    if (go.parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.parent()->children());
    QX_ASSERT(go.scene() != nullptr, "a root object belongs to a scene");
    return go.scene()->roots_;
}

std::size_t Transform::GetSiblingIndex() const {
    GameObject& go = gameObject();
    if (!go.parent() && !go.scene()) return 0;
    auto& list = SiblingList(go);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &go) return i;
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    GameObject& go = gameObject();
    if (!go.parent() && !go.scene()) return;
    auto& list = SiblingList(go);
    std::size_t from = GetSiblingIndex();
    // An index past the end means the last place. The list holds at least this object, so size() -
    // 1 does not wrap.
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    // The pointer is moved out first, so erasing its slot does not delete the object. The index is
    // the final place: moving A from 0 to 2 in A B C D leaves B C D, then gives B C A D.
    auto owned = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    OnSiblingOrderChanged();
}

void Transform::SetAsLastSibling() {
    GameObject& go = gameObject();
    if (!go.parent() && !go.scene()) return;
    SetSiblingIndex(SiblingList(go).size() - 1);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == go.parent()) return;
    QX_ASSERT(!newParent || !newParent->IsChildOf(*this), "an object cannot become a child of its own descendant");
    // The world pose has to be read before the links change, as it is derived through the current
    // parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    // Take the object out of its current owner.
    std::unique_ptr<GameObject> owned;
    Scene* oldScene = go.scene();
    if (GameObject* p = go.parent()) {
        auto& list = p->children_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == &go) {
                owned = std::move(*it);
                list.erase(it);
                break;
            }
        }
    } else if (oldScene) {
        owned = oldScene->TakeRoot(go);
    }
    QX_ASSERT(owned != nullptr, "SetParent on an object that nothing owns (attach it first)");

    go.parent_ = target;
    if (target) {
        // A child's own scene pointer is cleared; it is set again when the object becomes a root.
        go.scene_ = nullptr;
        target->children_.push_back(std::move(owned));
    } else {
        // A root stays in the scene it came from, and the engine's target scene serves an object
        // that had none.
        Scene* scene = oldScene ? oldScene : &go.engine().targetScene();
        go.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        Transform* p = parent();
        localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = p ? glm::inverse(p->rotation()) * worldRot : worldRot;
        Vector3 parentScale = p ? p->lossyScale() : Vector3(1);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is 0 gets 0 instead of a division by zero.
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    dirty_ = false;  // force the walk below to reach every descendant
    hasChanged = false;
    Invalidate();
    go.RefreshActive(go.ParentActive());
    // Notices go out after the links, pose and active state are settled, and an object's
    // components hear before those of its children.
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (const auto& c : g->components()) c->OnTransformParentChanged();
        for (const auto& child : g->children()) stack.push_back(child.get());
    }
}

}  // namespace qx::platform
