#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
}

namespace qx::world {

class Interact;

// The room's context buttons: every button of `selections` is named after an interaction id and
// is shown while at least one interaction of that id is offered. A press serves every offered
// interaction of its id, newest first.
class InteractManager : public platform::Component {
public:
    static InteractManager* Instance() { return instance_; }

    std::vector<platform::Ref<platform::Button>> selections;
    std::vector<platform::Ref<world::Interact>> interacts;  // offered, in the order they were offered

    void AddToList(world::Interact& interact);
    void RemoveFromList(world::Interact& interact);
    void Interact(const std::string& name);
    // The ids with a visible button, in the order of `selections` (the desktop's interact key).
    std::vector<std::string> VisibleIds() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowButtons(const std::string& id, bool show);
    bool Offered(const std::string& id) const;

    static inline InteractManager* instance_ = nullptr;
    std::vector<platform::Subscription> clicks_;
};

}  // namespace qx::world
