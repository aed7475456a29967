/*
 * Offers one interaction to InteractManager and withdraws it again, driven by the trigger volume,
 * by enabling or by direct calls. Show and Hide pass on just real changes of wanted_, so repeated
 * calls are harmless.
 */
#include "world/Interact.h"

#include "platform/scene/Engine.h"
#include "world/InteractManager.h"
#include "world/Trigger.h"

namespace qx::world {

using namespace qx::platform;

void Interact::Show() {
    if (wanted_) return;
    wanted_ = true;
    if (InteractManager* manager = InteractManager::Instance()) manager->AddToList(*this);
}

void Interact::Hide() {
    if (!wanted_) return;
    wanted_ = false;
    if (InteractManager* manager = InteractManager::Instance()) manager->RemoveFromList(*this);
}

void Interact::OnInteract() {
    onInteract.Raise();
    if (!callOnce) return;
    // Withdrawn now, so a second press in this frame finds nothing; gone at the frame's end.
    Hide();
    Destroy(this);
}

void Interact::OnEnable() {
    if (activeType == ActiveType::WhileEnabled) Show();
}

// After being enabled again, an InTrigger interaction does not offer itself here; it waits for a
// new trigger entry or a direct Show.
void Interact::OnDisable() { Hide(); }

void Interact::OnTriggerEnter(Collider& other) {
    if (activeType == ActiveType::InTrigger && Trigger::IsPlayer(other)) Show();
}

void Interact::OnTriggerExit(Collider& other) {
    if (activeType == ActiveType::InTrigger && Trigger::IsPlayer(other)) Hide();
}

}  // namespace qx::world
