#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::world {

// An interaction offered to the player through a context button of the heads-up display: the
// button whose object is named `id`. Offered while the player stands in the component's trigger
// volume (activeType 0) or while the component is enabled (1); always withdrawn when disabled.
class Interact : public platform::Component {
public:
    enum class ActiveType { InTrigger = 0, WhileEnabled = 1 };

    std::string id;
    ActiveType activeType = ActiveType::InTrigger;
    bool callOnce = false;  // used once, the interaction removes itself
    platform::Event<> onInteract;

    void Show();
    void Hide();
    void OnInteract();
    // Show() was called and Hide() not since (the manager picks such offers up when it comes).
    bool wanted() const { return wanted_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    bool wanted_ = false;
};

}  // namespace qx::world
