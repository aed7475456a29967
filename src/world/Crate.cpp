/*
 * Opens a crate struck by a hammer, and lets a box create its content when it starts. The opened
 * crate is shown and detached before the closed one is destroyed, because a child would be
 * destroyed along with its parent.
 */
#include "world/Crate.h"

#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::world {

using namespace qx::platform;

void Crate::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider || !collision.collider->CompareTag("Hammer")) return;
    if (GameObject* opened = broken.get()) {
        opened->SetActive(true);
        opened->transform().SetParent(nullptr, true);  // it stays where it is in the world
    }
    Destroy(&gameObject());
}

void Crate::ShowTip() {
    if (auto* main = frame::Main::Instance()) main->FadeText(frame::Localization::GetText("Use Hammer to Open"));
}

void Box::Start() {
    if (!content) return;
    GameObject* go = engine().Instantiate(*content, transform().position(), transform().rotation());
    if (!go) return;
    // The offset comes before the turn: the other way round, it would follow the already turned
    // axes and land elsewhere.
    go->transform().Translate(position, Space::Self);
    go->transform().Rotate(rotation, Space::Self);
}

}  // namespace qx::world
