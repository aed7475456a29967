/*
 * Runs a state machine that shows, hides and moves interface objects. Parameter changes, enabling
 * and the frame update lead to CheckTransitions, which picks a transition and calls Enter. Enter
 * records where the motions start and clears the activation flags, then Advance carries the state
 * forward by elapsed time. Showing an object can run code that sets parameters or plays another
 * state, so Advance and CheckTransitions both allow for being re-entered.
 */
#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace qx::platform {
namespace {
// Clamping first makes a motion that overshoots its end land on the target. At t = 0.25 Linear
// gives 0.25, SmoothStep 0.0625 * 2.5 = 0.15625 and EaseOut 1 - 0.5625 = 0.4375.
float Eased(Animator::Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Animator::Ease::Linear: return t;
        case Animator::Ease::SmoothStep: return t * t * (3 - 2 * t);
        case Animator::Ease::EaseOut: return 1 - (1 - t) * (1 - t);
    }
    return t;
}
}  // namespace

Animator::State& Animator::State::Show(GameObject* go, float at) {
    activations.push_back({go, true, at});
    return *this;
}

Animator::State& Animator::State::Hide(GameObject* go, float at) {
    activations.push_back({go, false, at});
    return *this;
}

Animator::State& Animator::State::Move(Transform* target, Property property, Vector3 to, float duration, float delay, Ease ease) {
    Motion m;
    m.target = target;
    m.property = property;
    m.to = to;
    m.duration = duration;
    m.delay = delay;
    m.ease = ease;
    motions.push_back(std::move(m));
    return *this;
}

// The latest end counts, not the sum: an activation at 0.6 and a motion with delay 0.2 and
// duration 0.3 give 0.6. An empty state has length 0.
float Animator::State::length() const {
    float end = 0;
    for (const Activation& a : activations) end = std::max(end, a.at);
    for (const Motion& m : motions) end = std::max(end, m.delay + m.duration);
    return end;
}

Animator::State& Animator::AddState(std::string name) {
    states_.push_back(State{std::move(name), {}, {}});
    // Without an explicit default, the first state added takes that role.
    if (defaultState_.empty()) defaultState_ = states_.back().name;
    // Built on a live object: the default state starts as soon as it exists.
    if (!current_ && states_.back().name == defaultState_ && isActiveAndEnabled()) Enter(states_.back());
    return states_.back();
}

Animator::Transition& Animator::AddTransition(std::string from, std::string to) {
    transitions_.push_back(Transition{std::move(from), std::move(to), {}, false});
    return transitions_.back();
}

Animator::Parameter* Animator::Find(std::string_view name) {
    for (Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

Animator::State* Animator::FindState(std::string_view name) {
    for (State& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Creates the parameter on first use. Clearing the trigger mark turns a former trigger into a
// lasting bool that transitions no longer spend. While the animator is inactive the value is just
// stored, and OnEnable acts on it later.
void Animator::SetBool(std::string_view name, bool value) {
    Parameter* p = Find(name);
    if (!p) {
        parameters_.push_back({std::string(name), value, false});
    } else {
        p->value = value;
        p->trigger = false;
    }
    if (isActiveAndEnabled()) CheckTransitions();
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* p = Find(name);
    if (!p) parameters_.push_back({std::string(name), true, true});
    else {
        p->value = true;
        p->trigger = true;
    }
    if (isActiveAndEnabled()) CheckTransitions();
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(name); p && p->trigger) p->value = false;
}

// The strict comparison means a state of length 0 is never playing, so a transition with exit time
// can leave it at once.
bool Animator::isPlaying() const { return current_ && stateTime_ < current_->length(); }

void Animator::Play(std::string_view state) {
    if (State* s = FindState(state)) Enter(*s);
}

void Animator::Enter(State& state) {
    current_ = &state;
    stateTime_ = 0;
    starts_.clear();
    // Starts must be read before Advance(0) below, which already writes to the targets: it applies
    // motions without delay and activations due at 0.
    for (const Motion& m : state.motions) starts_.push_back(m.from ? *m.from : Read(m));
    applied_.assign(state.activations.size(), false);
    Advance(0);
}

Vector3 Animator::Read(const Motion& m) const {
    Transform* t = m.target.get();
    if (!t) return Vector3(0, 0, 0);
    switch (m.property) {
        case Property::AnchoredPosition:
            if (auto* rt = dynamic_cast<RectTransform*>(t)) return Vector3(rt->anchoredPosition(), 0);
            return t->localPosition();
        case Property::LocalPosition: return t->localPosition();
        case Property::LocalScale: return t->localScale();
        case Property::LocalEulerAngles: return t->localEulerAngles();
        // Alpha travels in x; a target without a group reads as fully opaque.
        case Property::CanvasGroupAlpha:
            if (auto* g = t->GetComponent<CanvasGroup>()) return Vector3(g->alpha(), 0, 0);
            return Vector3(1, 0, 0);
    }
    return Vector3(0, 0, 0);
}

void Animator::Apply(Motion& m, const Vector3& from, float t) {
    Transform* target = m.target.get();
    if (!target) return;
    Vector3 v = from + (m.to - from) * Eased(m.ease, t);
    switch (m.property) {
        case Property::AnchoredPosition:
            if (auto* rt = dynamic_cast<RectTransform*>(target)) rt->SetAnchoredPosition(Vector2(v));
            else target->SetLocalPosition(v);
            break;
        case Property::LocalPosition: target->SetLocalPosition(v); break;
        case Property::LocalScale: target->SetLocalScale(v); break;
        case Property::LocalEulerAngles: target->SetLocalEulerAngles(v); break;
        case Property::CanvasGroupAlpha:
            if (auto* g = target->GetComponent<CanvasGroup>()) g->SetAlpha(v.x);
            break;
    }
}

void Animator::Advance(float dt) {
    State* state = current_;
    if (!state) return;
    const float before = stateTime_;
    stateTime_ += dt;
    for (std::size_t i = 0; i < state->activations.size(); ++i) {
        Activation& a = state->activations[i];
        if (applied_[i] || a.at > stateTime_) continue;
        applied_[i] = true;
        if (GameObject* go = a.target.get()) go->SetActive(a.active);
        // Enter has then refilled applied_ and starts_ for the new state, so the indexes used here
        // no longer fit them.
        if (current_ != state) return;  // a hook of what was shown moved the machine on
    }
    for (std::size_t i = 0; i < state->motions.size(); ++i) {
        Motion& m = state->motions[i];
        const float end = m.delay + m.duration;
        // The frame that crosses the end must still run. With delay 0.1 and duration 0.3 the end
        // is 0.4: going from 0.35 to 0.45 gives t of about 1.17, clamped to 1, and the next frame
        // starts at 0.45 and skips the motion.
        if (before > end && dt > 0) continue;  // finished earlier
        if (stateTime_ < m.delay) continue;
        float t = m.duration > 0 ? (stateTime_ - m.delay) / m.duration : 1.0f;
        Apply(m, starts_[i], t);
    }
}

bool Animator::CheckTransitions() {
    // Enter can activate objects whose code sets a parameter and comes back here. The nested call
    // gives up, and the outer loop sees the new value on its next pass.
    if (checking_) return false;
    checking_ = true;
    bool moved = false;
    // One call may take several steps, as when the state just entered already meets a condition to
    // leave. The limit of 8 keeps a cycle of transitions from hanging the frame.
    for (int guard = 0; guard < 8; ++guard) {
        const Transition* chosen = nullptr;
        for (const Transition& t : transitions_) {
            const bool fromHere = current_ && t.from == current_->name;
            // Being in the target already rules a "*" transition out; otherwise a bool that stays
            // true would restart the state on each check.
            const bool fromAny = t.from == "*" && (!current_ || current_->name != t.to);
            if (!fromHere && !fromAny) continue;
            if (t.hasExitTime && isPlaying()) continue;
            bool ok = true;
            for (const Condition& c : t.conditions) {
                const Parameter* p = Find(c.parameter);
                bool value = p && p->value;
                if (value != c.value) {
                    ok = false;
                    break;
                }
            }
            if (ok) {
                chosen = &t;
                break;
            }
        }
        if (!chosen) break;
        // Triggers are spent before Enter, so one that is set again by code Enter runs survives
        // for the next pass.
        for (const Condition& c : chosen->conditions) {
            if (Parameter* p = Find(c.parameter); p && p->trigger) p->value = false;
        }
        State* next = FindState(chosen->to);
        if (!next) break;
        Enter(*next);
        moved = true;
    }
    checking_ = false;
    return moved;
}

void Animator::OnEnable() {
    // Re-enabling keeps the state and its time. The check below then picks up parameters set while
    // the animator was inactive.
    if (!current_) {
        if (State* s = FindState(defaultState_)) Enter(*s);
    }
    CheckTransitions();
}

void Animator::Update() {
    if (!current_) return;
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Once the state has played out, its targets are left alone, but the clock runs on for
    // stateTime().
    if (isPlaying()) Advance(dt);
    else stateTime_ += dt;
    CheckTransitions();
}

}  // namespace qx::platform
