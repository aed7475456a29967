#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/IReceiverDown.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Material;
class Renderer;
class Transform;
}  // namespace qx::platform

namespace qx::ui {

// An on/off switch. Setting it always tells its listeners and updates its look, even to the
// state it already has (the loader sets the room's light this way).
class Switch : public platform::Component {
public:
    bool isOn = false;
    platform::Event<bool> onToggle;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);

protected:
    virtual void OnToggleChanged() {}
};

// A switch on the wall: tapping it flips it, with a sound; it shows its state by tilting its
// button or by changing its material.
class SimpleSwitch : public Switch, public IReceiverDown {
public:
    enum class Transition { Transform = 0, Material = 1 };

    Transition transition = Transition::Transform;
    platform::Ref<platform::Transform> button;
    platform::Ref<platform::Renderer> rend;
    std::shared_ptr<platform::Material> onMaterial;
    std::shared_ptr<platform::Material> offMaterial;
    std::shared_ptr<platform::AudioClip> onSound;
    std::shared_ptr<platform::AudioClip> offSound;
    platform::Ref<platform::AudioSource> source;

    void Hit() override;

protected:
    void OnToggleChanged() override;
};

}  // namespace qx::ui
