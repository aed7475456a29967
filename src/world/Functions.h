#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Image;
class Template;
struct Sprite;
}  // namespace qx::platform

namespace qx::world {

class Raycast;

// The toolbar beside the pointer interaction: zoom, rotation lock, remove mode, automatic
// rotation, the configuration (monitor-linking) tool and the wiring view. Each button flips its
// flag and tells the player through the notice line; the flags last while the room is loaded.
class Functions : public platform::Component {
public:
    static constexpr float kZoomedFieldOfView = 20;  // degrees
    static constexpr float kFieldOfView = 60;

    platform::Ref<platform::Image> zoomImage;
    std::shared_ptr<platform::Sprite> zoomInSprite, zoomOutSprite;
    platform::Ref<platform::Image> lockRotationImage;
    std::shared_ptr<platform::Sprite> lockSprite, unlockSprite;
    platform::Ref<platform::Image> removeModeImage;
    platform::Ref<platform::Image> configurationImage;
    std::shared_ptr<platform::Sprite> selectSprite, selectMonitorSprite, selectCaseSprite;
    platform::Ref<platform::Image> autoRotationImage;
    std::shared_ptr<platform::Sprite> autoOnSprite, autoOffSprite;
    platform::Ref<platform::Image> visualWiring;
    std::shared_ptr<platform::Sprite> visualWiringOn, visualWiringOff;
    platform::Ref<Raycast> raycast;
    bool isZoom = false;
    const platform::Template* connectLine = nullptr;     // a ConnectLine with its line
    const platform::Template* signalParticle = nullptr;  // a particle effect
    bool showVisualWiring = false;
    std::vector<platform::Ref<platform::GameObject>> wires;

    void Zoom();
    void LockRotation();
    void RemoveMode();
    void AutoRotation();
    void Configuration();
    void VisualWiring();

    void Start() override;

private:
    void OnConfigurationStateChanged(bool done);
    void ShowWiring();
    void ClearWiring();

    platform::Subscription configurationChanged_;
};

}  // namespace qx::world
