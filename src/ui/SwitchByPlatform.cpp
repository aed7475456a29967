/*
 * Applies the android variant in Awake: one component shows one object and hides the other, the
 * second sets its own image's sprite.
 */
#include "ui/SwitchByPlatform.h"

#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace qx::ui {

using namespace qx::platform;

void SwitchObjectByPlatform::Awake() {
    if (GameObject* a = android.get()) a->SetActive(true);
    if (GameObject* i = ios.get()) i->SetActive(false);
}

void SwitchIconByPlatform::Awake() {
    if (Image* image = GetComponent<Image>()) image->SetSprite(android);
}

}  // namespace qx::ui
