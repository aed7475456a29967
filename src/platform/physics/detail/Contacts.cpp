// Contacts and overlaps found by a step, and the notices they turn into.

#include "platform/physics/CharacterController.h"
#include "platform/physics/detail/WorldImpl.h"
#include "platform/scene/GameObject.h"

namespace qx::platform::detail {
namespace {

// Calls f on every component that hears about this collider: its object's and, when the collider
// sits on a child of its body, the body object's. Objects that are not active hear nothing.
// f may destroy anything; what is gone is skipped.
template <class F>
void ForEachReceiver(Collider& collider, Rigidbody* body, const F& f) {
    // A collider on the body's own object leaves carrier null, so its components hear a notice
    // once. The carrier's Ref is taken before the first callback, which may destroy the body's
    // object.
    GameObject* own = &collider.gameObject();
    GameObject* carrier = body && &body->gameObject() != own ? &body->gameObject() : nullptr;
    Ref<GameObject> carrierAlive(carrier);
    for (GameObject* go : {own, carrier}) {
        if (!go || (go == carrier && !carrierAlive)) continue;
        Ref<GameObject> alive(go);
        // Each turn rechecks alive before go is touched, then the active state and the current
        // size, because f may destroy or deactivate the object or change its component list.
        for (std::size_t i = 0; alive && go->activeInHierarchy() && i < go->components().size(); ++i) {
            f(*go->components()[i]);
        }
    }
}

}  // namespace

bool WorldImpl::IsCompoundBody(const btCollisionObject* object) {
    return object->getUserIndex() == kBodyObject && (object->getUserIndex3() & kCompoundFlag);
}

// Uses the velocities saved before the step, since the solver has altered the live ones by the
// time contacts are read. A body spinning at (0, 0, 2) adds (0, 2, 0) at a point one metre along x
// from prePosition_. A collider with neither body nor controller counts as still.
Vector3 WorldImpl::PointVelocityBeforeStep(const Collider& c, Vector3 point) const {
    if (c.member_ && c.body_) {
        const Rigidbody& b = *c.body_;
        return b.preVelocity_ + glm::cross(b.preAngularVelocity_, point - b.prePosition_);
    }
    if (c.IsController()) return static_cast<const CharacterController&>(c).velocity();
    return Vector3(0);
}

// Turns Bullet's manifolds into touches_, one per collider pair, with phases found by comparing
// against pairs_. stamp_ marks the entries found this time; an entry left with an older stamp has
// ended. Points go to raw_ first and are grouped by touch at the end.
void WorldImpl::GatherContacts() {
    ++stamp_;
    touches_.clear();
    raw_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        // Bullet can keep a manifold while bounding boxes overlap though nothing touches, so an
        // empty one must not refresh its pair.
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Bodies at rest on each other keep their contact, but say nothing until they move.
        const bool quiet = !trigger && !o0->isActive() && !o1->isActive();
        // Only a compound body's points can name different colliders.
        const bool perPoint0 = IsCompoundBody(o0), perPoint1 = IsCompoundBody(o1);
        Collider* const fixed0 = perPoint0 ? nullptr : ColliderOf(o0, -1);
        Collider* const fixed1 = perPoint1 ? nullptr : ColliderOf(o1, -1);
        if ((!perPoint0 && !fixed0) || (!perPoint1 && !fixed1)) continue;
        Collider* lastA = nullptr;
        Collider* lastB = nullptr;
        Touch* touch = nullptr;
        bool swapped = false;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const float distance = point.getDistance();
            // An overlap with a trigger needs real penetration, while solid colliders count as
            // touching across a gap of up to kContactOffset.
            if (trigger ? distance >= 0 : distance > kContactOffset) continue;
            Collider* c0 = perPoint0 ? ColliderOf(o0, point.m_index0) : fixed0;
            Collider* c1 = perPoint1 ? ColliderOf(o1, point.m_index1) : fixed1;
            if (!c0 || !c1 || c0 == c1) continue;
            // Pairs are keyed with the lower address first, so a pair finds the same entry
            // whichever way round Bullet lists the bodies.
            swapped = c1 < c0;
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            if (a != lastA || b != lastB) {
                lastA = a;
                lastB = b;
                auto [entry, fresh] = pairs_.FindOrAdd(a, b);
                PairTable::Entry& state = *entry;
                // Several manifolds, or separate runs of points in one, can name the same pair.
                // The first makes the touch and sets its phase; later ones find it through
                // state.touch.
                if (state.seen != stamp_) {
                    state.seen = stamp_;
                    state.trigger = trigger;
                    state.touch = static_cast<std::uint32_t>(touches_.size());
                    Touch& t = touches_.emplace_back();
                    t.a = a;
                    t.b = b;
                    t.trigger = trigger;
                    // A new pair is Enter even between resting bodies. A Quiet touch still
                    // refreshes the stamp, so falling asleep produces no Exit, and waking no
                    // second Enter.
                    t.phase = fresh ? Phase::Enter : (quiet ? Phase::Quiet : Phase::Stay);
                    if (fresh) {
                        ++a->pairCount_;
                        ++b->pairCount_;
                    }
                }
                touch = &touches_[state.touch];
            }
            if (trigger || touch->phase == Phase::Quiet) continue;
            // Bullet's normal points from body 1 to body 0; the impulse on body 0 is along it.
            btVector3 onBody0 = point.m_normalWorldOnB * point.m_appliedImpulse +
                                point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
            // Touches are told from a's side: when a is on Bullet's body 1, impulse and normal are
            // both turned round, giving the push on a and a normal pointing towards a.
            const float sign = swapped ? -1.0f : 1.0f;
            touch->impulse += ToVec(onBody0) * sign;
            RawContact& raw = raw_.emplace_back();
            raw.touch = static_cast<std::uint32_t>(touch - touches_.data());
            raw.point.point = ToVec((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            raw.point.normal = ToVec(point.m_normalWorldOnB) * sign;
            raw.point.separation = distance;
            raw.point.thisCollider = touch->a;
            raw.point.otherCollider = touch->b;
        }
    }

    // Pairs not found this time have ended.
    pairs_.EraseIf([this](const PairTable::Entry& e) {
        // EraseIf may show an entry twice, so counts and notices change only on the path that
        // returns true. Exit touches go behind the found ones, which keeps the indices in raw_
        // valid.
        if (e.seen == stamp_) return false;
        auto* a = const_cast<Collider*>(e.a);
        auto* b = const_cast<Collider*>(e.b);
        --a->pairCount_;
        --b->pairCount_;
        Touch& t = touches_.emplace_back();
        t.a = a;
        t.b = b;
        t.trigger = e.trigger;
        t.phase = Phase::Exit;
        return true;
    });

    // Each touch's contacts side by side, in the order they were found.
    counts_.assign(touches_.size() + 1, 0);
    // A counting sort: touches with 2, 0 and 3 contacts give counts_ 0, 2, 0, 3, summed to 0, 2,
    // 2, 5. Touch i then starts at counts_[i] and ends before counts_[i + 1].
    for (const RawContact& r : raw_) ++counts_[r.touch + 1];
    for (std::size_t i = 1; i < counts_.size(); ++i) counts_[i] += counts_[i - 1];
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].firstContact = counts_[i];
        touches_[i].contactCount = counts_[i + 1] - counts_[i];
    }
    contacts_.resize(raw_.size());
    // counts_ now serves as a write cursor per touch, which spoils the starts, so firstContact and
    // contactCount must be stored beforehand.
    for (const RawContact& r : raw_) contacts_[counts_[r.touch]++] = r.point;
    for (Touch& t : touches_) {
        if (t.contactCount == 0) continue;
        const ContactPoint& first = contacts_[t.firstContact];
        t.relativeVelocity = PointVelocityBeforeStep(*t.b, first.point) - PointVelocityBeforeStep(*t.a, first.point);
    }
}

void WorldImpl::CheckJoints() {
    for (Joint* j : joints_) {
        if (!j->constraint_ || j->broken_ || !j->feedback_) continue;
        // A sleeping island is not solved: its feedback is from before it slept.
        const bool awake = j->body_->body_->isActive() || (j->builtConnected_ && j->builtConnected_->body_->isActive());
        if (!awake) continue;
        j->currentForce_ = ToVec(j->feedback_->m_appliedForceBodyA);
        j->currentTorque_ = ToVec(j->feedback_->m_appliedTorqueBodyA);
        const float force = glm::length(j->currentForce_);
        const float torque = glm::length(j->currentTorque_);
        // Reaching a limit exactly does not break the joint. When both limits are passed the
        // notice carries the force; with only the torque past its limit, it carries the torque.
        if (force > j->breakForce_ || torque > j->breakTorque_) {
            // Disabled now so the next step never solves it; removed when the notice goes out.
            j->constraint_->setEnabled(false);
            j->broken_ = true;
            breaks_.push_back({Ref<Joint>(j), force > j->breakForce_ ? force : torque});
        }
    }
}

// Sends trigger notices, then collision notices, then joint breaks. DeliverTouch works on a
// reference into touches_, so nothing may append to that list while callbacks run; EndPairsOf
// delivers from its own.
void WorldImpl::Dispatch() {
    delivering_.push_back(&touches_);
    for (int pass = 0; pass < 2; ++pass) {
        const bool triggers = pass == 0;
        for (std::size_t i = 0; i < touches_.size(); ++i) {
            const Touch& t = touches_[i];
            if (t.trigger == triggers && t.phase != Phase::Quiet) DeliverTouch(t);
        }
    }
    delivering_.pop_back();
    for (std::size_t i = 0; i < breaks_.size(); ++i) {
        Joint* j = breaks_[i].joint.get();
        if (!j) continue;
        const float force = breaks_[i].force;
        DropConstraint(*j);
        Ref<GameObject> go(&j->gameObject());
        for (std::size_t c = 0; go && go->activeInHierarchy() && c < go->components().size(); ++c) {
            go->components()[c]->OnJointBreak(force);
        }
        // A callback may have destroyed the joint already, so the Ref is asked again instead of
        // using j.
        if (Joint* still = breaks_[i].joint.get()) still->engine().Destroy(still);
    }
    breaks_.clear();
}

void WorldImpl::DeliverTouch(const Touch& t, const Collider* removed, Rigidbody* removedBody) {
    // The body each side belongs to (a collider just taken out has already let go of its own).
    auto bodyOf = [&](const Collider& c) -> Rigidbody* { return &c == removed ? removedBody : c.body_; };
    Collider* a = t.a;
    Collider* b = t.b;
    if (!a || !b) return;  // one of them left the world and has said goodbye already

    if (t.trigger) {
        // other refers to the pointer inside t, not to a copy, so once it is cleared during a
        // callback the remaining receivers are skipped.
        auto send = [&](Collider& self, Collider* const& other) {
            ForEachReceiver(self, bodyOf(self), [&](Component& c) {
                Collider* o = other;
                if (!o) return;
                if (t.phase == Phase::Enter) c.OnTriggerEnter(*o);
                else if (t.phase == Phase::Stay) c.OnTriggerStay(*o);
                else c.OnTriggerExit(*o);
            });
        };
        send(*a, t.b);
        if (t.a && t.b) send(*t.b, t.a);
        return;
    }

    // Builds the notice from self's point of view. t holds the impulse on a and b's velocity
    // relative to a, so side b gets both negated.
    auto send = [&](Collider& self, Collider& other, bool sideA) {
        Collision collision;
        collision.collider = &other;
        collision.rigidbody = other.isTrigger() ? nullptr : bodyOf(other);
        collision.thisCollider = &self;
        collision.impulse = sideA ? t.impulse : -t.impulse;
        collision.relativeVelocity = sideA ? t.relativeVelocity : -t.relativeVelocity;
        if (t.contactCount > 0) {
            const ContactPoint* first = contacts_.data() + t.firstContact;
            if (sideA) {
                collision.contacts = std::span<const ContactPoint>(first, t.contactCount);
            } else {
                // contacts_ is written from a's side, so b gets a mirrored copy. Later deliveries
                // reuse flipped_, so a receiver must not keep the span past its callback.
                flipped_.assign(first, first + t.contactCount);
                for (ContactPoint& p : flipped_) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
                collision.contacts = std::span<const ContactPoint>(flipped_.data(), flipped_.size());
            }
        }
        ForEachReceiver(self, bodyOf(self), [&](Component& c) {
            if (!t.a || !t.b) return;
            if (t.phase == Phase::Enter) c.OnCollisionEnter(collision);
            else if (t.phase == Phase::Stay) c.OnCollisionStay(collision);
            else c.OnCollisionExit(collision);
        });
    };
    send(*a, *b, true);
    if (t.a && t.b) send(*t.b, *t.a, false);
}

// Ends the pairs c takes part in and delivers their Exits at once, after any touches handed in
// through ended. Entries leave the table before the callbacks run, so the next GatherContacts
// cannot report the same end again.
void WorldImpl::EndPairsOf(Collider& c, Rigidbody* body, std::vector<Touch> ended) {
    if (c.pairCount_ <= 0 && ended.empty()) return;
    pairs_.EraseIf([&](const PairTable::Entry& e) {
        if (e.a != &c && e.b != &c) return false;
        auto* a = const_cast<Collider*>(e.a);
        auto* b = const_cast<Collider*>(e.b);
        --a->pairCount_;
        --b->pairCount_;
        Touch& t = ended.emplace_back();
        t.a = a;
        t.b = b;
        t.trigger = e.trigger;
        t.phase = Phase::Exit;
        return true;
    });
    c.pairCount_ = 0;
    // A callback may destroy the body, so the Ref is asked anew for each touch.
    Ref<Rigidbody> carrier(body);
    delivering_.push_back(&ended);
    for (const Touch& t : ended) DeliverTouch(t, &c, carrier.get());
    delivering_.pop_back();
}

}  // namespace qx::platform::detail
