/*
 * Carries out the toolbar actions and keeps each button's picture in step with them. Zoom and the
 * wiring view hold their flags here; rotation lock, remove mode, automatic rotation and
 * configuration live in Raycast, so those methods do nothing without one. Configuration is a
 * dialogue: this class switches the tool on or off, and Raycast reports progress back through the
 * event subscribed in Start.
 */
#include "world/Functions.h"

#include "component/ConnectLine.h"
#include "component/Display.h"
#include "component/Motherboard.h"
#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "world/Raycast.h"

namespace qx::world {

using namespace qx::platform;
using frame::Localization;

namespace {

// Without a Main instance the message is dropped and the action itself still counts.
void Notice(const std::string& text) {
    if (frame::Main* main = frame::Main::Instance()) main->FadeText(text);
}

// A missing sprite leaves the current picture in place instead of blanking the button.
void Show(const Ref<Image>& image, const std::shared_ptr<Sprite>& sprite) {
    if (image && sprite) image->SetSprite(sprite);
}

void Tint(const Ref<Image>& image, bool red) {
    if (image) image->SetColor(red ? Color::red() : Color::white());
}

}  // namespace

void Functions::Start() {
    // Raycast must be set by the time Start runs; one assigned later is not listened to.
    if (raycast) {
        configurationChanged_ = raycast->ConfigurationStateChanged.Subscribe([this](bool done) { OnConfigurationStateChanged(done); });
    }
}

void Functions::Zoom() {
    isZoom = !isZoom;
    if (raycast && raycast->cam) raycast->cam->fieldOfView = isZoom ? kZoomedFieldOfView : kFieldOfView;
    // The picture shows what the next press will do, so the zoom-out sprite appears while zoomed
    // in.
    Show(zoomImage, isZoom ? zoomOutSprite : zoomInSprite);
    Tint(zoomImage, isZoom);
}

void Functions::LockRotation() {
    if (!raycast) return;
    raycast->LockRotation = !raycast->LockRotation;
    // Unlike zoom, this picture shows the current state: the lock sprite means rotation is locked.
    Show(lockRotationImage, raycast->LockRotation ? lockSprite : unlockSprite);
    Notice(Localization::GetText(raycast->LockRotation ? "Lock Rotation" : "Unlock Rotation"));
}

void Functions::RemoveMode() {
    if (!raycast) return;
    raycast->RemoveMode = !raycast->RemoveMode;
    Tint(removeModeImage, raycast->RemoveMode);
    if (raycast->RemoveMode) Notice(Localization::GetText("Click to Remove Component"));
}

void Functions::AutoRotation() {
    if (!raycast) return;
    raycast->AutoRotation = !raycast->AutoRotation;
    Show(autoRotationImage, raycast->AutoRotation ? autoOnSprite : autoOffSprite);
    Notice(Localization::GetText(raycast->AutoRotation ? "Auto Rotation On" : "Auto Rotation Off"));
}

void Functions::Configuration() {
    if (!raycast) return;
    raycast->SetConfiguration(!raycast->Configuration());
    // Read back after the call, so picture and message follow the state Raycast really has.
    // Switching the tool off here means the player gave up before linking, hence the failure text;
    // success arrives through OnConfigurationStateChanged.
    if (raycast->Configuration()) {
        Show(configurationImage, selectMonitorSprite);
        Notice(Localization::GetText("Select Monitor"));
    } else {
        Show(configurationImage, selectSprite);
        Notice("<color=red>" + Localization::GetText("Setting Failed") + "</color>");
    }
}

// False is not a failure but the step in between: the player is now asked for the motherboard or
// case. True ends the dialogue and restores the idle picture.
void Functions::OnConfigurationStateChanged(bool done) {
    if (done) {
        Show(configurationImage, selectSprite);
        Notice("<color=lime>" + Localization::GetText("Setting Completed") + "</color>");
    } else {
        Show(configurationImage, selectCaseSprite);
        Notice(Localization::GetText("Select Motherboard or Case"));
    }
}

void Functions::VisualWiring() {
    showVisualWiring = !showVisualWiring;
    Show(visualWiring, showVisualWiring ? visualWiringOn : visualWiringOff);
    if (showVisualWiring) ShowWiring();
    else ClearWiring();
}

// Builds a snapshot: boards, links or signals that appear later are not drawn until the view is
// switched off and on again.
void Functions::ShowWiring() {
    ClearWiring();
    for (component::Motherboard* board : FindObjectsOfType<component::Motherboard>()) {
        if (board->monitor && connectLine) {
            GameObject* go = Instantiate(*connectLine);
            if (auto* line = go ? go->GetComponent<component::ConnectLine>() : nullptr) {
                line->a = &board->transform();
                line->b = &board->monitor->transform();
                // Run once by hand so the line need not wait for its next regular update to use
                // its new ends.
                line->Update();
            }
            // Recorded even when the ConnectLine component is absent, so that ClearWiring can
            // still remove the object.
            if (go) wires.emplace_back(go);
        }
        if (board->Running() && board->WirelessRange() > 0 && signalParticle) {
            // The effect becomes a child of the board and therefore moves with it.
            GameObject* go = Instantiate(*signalParticle, board->transform().position(), IdentityRotation(), &board->transform());
            if (!go) continue;
            if (auto* effect = go->GetComponentInChildren<ParticleSystem>(true)) {
                // The range is a radius and the size a diameter: a range of 5 gives a size of 10.
                effect->main.startSize = 2 * board->WirelessRange();
                effect->Play();
            }
            wires.emplace_back(go);
        }
    }
}

void Functions::ClearWiring() {
    for (const Ref<GameObject>& go : wires) {
        // A signal effect can disappear together with its parent board, so the reference may be
        // empty by now.
        if (go) Destroy(go.get());
    }
    wires.clear();
}

}  // namespace qx::world
