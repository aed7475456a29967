/*
 * Matches offered interactions to context buttons by name and passes presses on to them. Interact
 * components add and remove themselves through AddToList and RemoveFromList, which switch the
 * buttons; a click, or the desktop key, enters through Interact. Awake hides the buttons before
 * collecting earlier offers, and Start then subscribes to the clicks.
 */
#include "world/InteractManager.h"

#include <algorithm>

#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "world/Interact.h"

namespace qx::world {

using namespace qx::platform;

void InteractManager::Awake() {
    instance_ = this;
    for (const Ref<Button>& button : selections) {
        if (button) button->gameObject().SetActive(false);
    }
    // Offers made before the manager came (objects of the room that woke first).
    for (world::Interact* interact : FindObjectsOfType<world::Interact>()) {
        if (interact->wanted()) AddToList(*interact);
    }
}

void InteractManager::Start() {
    for (const Ref<Button>& button : selections) {
        if (!button) continue;
        // Buttons given after the manager woke: shown only for what is on offer.
        button->gameObject().SetActive(Offered(button->gameObject().name()));
        // The name is copied into the handler, so renaming the button later does not change which
        // id it serves.
        clicks_.push_back(button->onClick.Subscribe([this, name = button->gameObject().name()] { Interact(name); }));
    }
}

void InteractManager::OnDestroy() {
    // A newer manager may already have taken the place, and it must not be cleared.
    if (instance_ == this) instance_ = nullptr;
}

void InteractManager::AddToList(world::Interact& interact) {
    // The same offer can arrive twice, from its own Show and from the scan in Awake; a duplicate
    // would be served twice per press.
    if (std::find(interacts.begin(), interacts.end(), &interact) != interacts.end()) return;
    interacts.emplace_back(&interact);
    ShowButtons(interact.id, true);
}

void InteractManager::RemoveFromList(world::Interact& interact) {
    // Empty references are swept out along the way. With two offers of one id, removing the first
    // leaves the button visible for the second.
    std::erase_if(interacts, [&](const Ref<world::Interact>& i) { return !i || i.get() == &interact; });
    if (!Offered(interact.id)) ShowButtons(interact.id, false);
}

void InteractManager::Interact(const std::string& name) {
    // A handler may withdraw offers (its own, when used once): walk a copy.
    const std::vector<Ref<world::Interact>> offered = interacts;
    for (auto it = offered.rbegin(); it != offered.rend(); ++it) {
        // Offers made as A, B are served B, A. Each reference is tested again because an earlier
        // handler may have destroyed its object.
        if (*it && (*it)->id == name) (*it)->OnInteract();
    }
}

std::vector<std::string> InteractManager::VisibleIds() const {
    std::vector<std::string> ids;
    for (const Ref<Button>& button : selections) {
        // Tests the button's own active flag, which ShowButtons sets, and not whether its parents
        // are active.
        if (button && button->gameObject().activeSelf()) ids.push_back(button->gameObject().name());
    }
    return ids;
}

bool InteractManager::Offered(const std::string& id) const {
    return std::any_of(interacts.begin(), interacts.end(), [&](const Ref<world::Interact>& i) { return i && i->id == id; });
}

void InteractManager::ShowButtons(const std::string& id, bool show) {
    for (const Ref<Button>& button : selections) {
        if (button && button->gameObject().name() == id) button->gameObject().SetActive(show);
    }
}

}  // namespace qx::world
