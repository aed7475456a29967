#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace qx::platform

namespace qx::component::software {

// One row of the disk manager's list (on the row's object); only a holder of the row's parts.
class DiskBlock : public platform::Component {
public:
    platform::Ref<platform::GameObject> graphic;    // the row
    platform::Ref<platform::Button> button;         // selects the row
    platform::Ref<platform::Image> background;      // sprite: selected or not; colour: the stripe
    platform::Ref<platform::GameObject> lockImage;  // the padlock of a drive with a password
    platform::Ref<platform::Text> nameText, infoText;
    platform::Ref<platform::Transform> usage;       // its horizontal scale is the used fraction
};

}  // namespace qx::component::software
