#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {

class GameObject;
class Transform;

// A small state machine for interface motion. Templates define the states (what each shows,
// hides and moves over time) and the transitions between them (on bools and triggers); game
// code only sets parameters ("Open", "Error") and may read the current state.
//
// Transitions are checked as soon as a parameter changes and every frame; the first one that
// matches wins, and a trigger it used is spent. A motion starts from wherever its target is
// when the state is entered, so a state left half-way hands over smoothly.
class Animator : public Component {
public:
    enum class Property { AnchoredPosition, LocalPosition, LocalScale, LocalEulerAngles, CanvasGroupAlpha };
    enum class Ease { Linear, SmoothStep, EaseOut };

    struct Motion {
        Ref<Transform> target;
        Property property = Property::AnchoredPosition;
        Vector3 to{0, 0, 0};
        std::optional<Vector3> from;  // none: where it is on entering the state
        float duration = 0;           // seconds
        float delay = 0;
        Ease ease = Ease::SmoothStep;
    };
    struct Activation {
        Ref<GameObject> target;
        bool active = true;
        float at = 0;  // seconds after entering the state
    };
    struct State {
        std::string name;
        std::vector<Activation> activations;
        std::vector<Motion> motions;

        State& Show(GameObject* go, float at = 0);
        State& Hide(GameObject* go, float at = 0);
        State& Move(Transform* target, Property property, Vector3 to, float duration, float delay = 0, Ease ease = Ease::SmoothStep);
        // Seconds until everything of the state has happened.
        float length() const;
    };
    struct Condition {
        std::string parameter;
        bool value = true;  // true: a set trigger or a true bool; false: a false bool
    };
    struct Transition {
        std::string from;  // a state's name, or "*" for any other state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;  // also waits until the state has played out

        Transition& When(std::string parameter) {
            conditions.push_back({std::move(parameter), true});
            return *this;
        }
        Transition& WhenNot(std::string parameter) {
            conditions.push_back({std::move(parameter), false});
            return *this;
        }
        Transition& AfterExitTime() {
            hasExitTime = true;
            return *this;
        }
    };

    // Building (templates). References stay valid as more are added.
    State& AddState(std::string name);
    Transition& AddTransition(std::string from, std::string to);
    // Entered when the animator first becomes active.
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    const std::string& currentState() const { return current_ ? current_->name : empty_; }
    bool IsInState(std::string_view name) const { return current_ && current_->name == name; }
    // Seconds since the current state was entered.
    float stateTime() const { return stateTime_; }
    // The current state's motions and timed activations are still under way.
    bool isPlaying() const;
    // Enters a state at once.
    void Play(std::string_view state);

    // Runs on unscaled time (menus that move while the game is paused).
    bool unscaledTime = true;

    void OnEnable() override;
    void Update() override;

private:
    struct Parameter {
        std::string name;
        bool value = false;
        bool trigger = false;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    State* FindState(std::string_view name);
    void Enter(State& state);
    void Advance(float dt);
    void Apply(Motion& motion, const Vector3& from, float t);
    Vector3 Read(const Motion& motion) const;
    bool CheckTransitions();

    std::deque<State> states_;
    std::deque<Transition> transitions_;
    std::vector<Parameter> parameters_;
    std::vector<Vector3> starts_;  // each motion's start, parallel to the current state's motions
    std::vector<bool> applied_;    // each activation done, parallel to the current state's activations
    std::string defaultState_;
    State* current_ = nullptr;
    float stateTime_ = 0;
    bool checking_ = false;
    inline static const std::string empty_;
};

}  // namespace qx::platform
