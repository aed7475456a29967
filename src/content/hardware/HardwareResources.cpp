/*
 * Builds small object trees in code for named resources: three particle effects, a see-through box
 * and a test picture for a screen. RegisterHardwareResources hands Resources one builder function
 * per name, and each builder returns a new tree that its caller owns through the unique_ptr. Burst
 * is the shared base of the effects, and the explosion adds a second particle system to what Burst
 * returns. A name can be resolved to its builder once RegisterHardwareResources has run.
 */
#include "content/hardware/HardwareResources.h"

#include "component/software/os/TestSystem.h"
#include "content/ParticleEffects.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/UiBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;

namespace {

std::unique_ptr<GameObject> Burst(const char* name, void (*look)(ParticleSystem&), const char* sound) {
    auto go = GameObject::Make(name);
    auto& ps = go->AddComponent<ParticleSystem>();
    look(ps);
    // Set after look() has run, so the effect plays on awake whatever the look function chose.
    ps.main.playOnAwake = true;
    // A null sound gives an effect with no AudioSource at all, as the plain smoke has.
    if (sound) {
        auto& source = go->AddComponent<AudioSource>();
        source.SetClip(SoundLibrary::Get(sound));
        source.SetSpatialBlend(1);
        source.SetPlayOnAwake(true);
    }
    return go;
}

std::unique_ptr<GameObject> Explosion() {
    auto go = Burst("Explosion", ParticleEffects::Sparks, "Explosion");
    // Sparks sit on the root and smoke on a child, so each look function sets up a particle system
    // of its own.
    GameObject* smoke = go->CreateChild("Smoke");
    ParticleEffects::Smoke(smoke->AddComponent<ParticleSystem>());
    return go;
}

std::unique_ptr<GameObject> Hint() {
    auto go = MakePrimitive(PrimitiveType::Cube, "Hint");
    // The alpha of 0.3 below lets the scene show through the box, which calls for the transparent
    // material.
    auto material = Material::Create("Transparent");
    material->name = "Hint";
    material->SetColor(Color(0.2f, 1.0f, 0.45f, 0.3f));
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// A test picture: colour bars, a title and the board's id, in the computer's light style.
std::unique_ptr<GameObject> TestScreen() {
    auto go = GameObject::Make<RectTransform>("Test System");
    go->SetLayer(Layers::kUI);
    auto* rect = RectTransform::Of(*go);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    UiBuilder ui(UiStyle::Desktop);
    GameObject& panel = ui.AddPanel(*go, "Background");
    RectTransform::Of(panel)->Stretch();
    const Color bars[] = {{0.75f, 0.75f, 0.75f}, {0.75f, 0.75f, 0}, {0, 0.75f, 0.75f}, {0, 0.75f, 0},
                          {0.75f, 0, 0.75f},     {0.75f, 0, 0},     {0, 0, 0.75f}};
    const int count = static_cast<int>(std::size(bars));
    for (int i = 0; i < count; ++i) {
        GameObject* bar = panel.CreateChild<RectTransform>("Bar " + std::to_string(i));
        bar->SetLayer(Layers::kUI);
        auto* r = RectTransform::Of(*bar);
        // The seven bars share the width by their anchors: bar 2 runs from 2/7 (0.286) to 3/7
        // (0.429). The cast to float is needed, as int division would give 0 for each left edge.
        // The bottom 0.35 is left to the caption.
        r->SetAnchors({static_cast<float>(i) / count, 0.35f}, {static_cast<float>(i + 1) / count, 1});
        r->SetSizeDelta({0, 0});
        bar->AddComponent<Image>().SetColor(bars[i]);
    }
    GameObject& column = ui.AddColumn(panel, "Caption", -1, 24);
    auto* caption = RectTransform::Of(column);
    caption->SetAnchors({0, 0}, {1, 0.35f});
    caption->SetSizeDelta({0, 0});
    ui.AddLabel(column, "Test Screen", TextRole::Title);
    // The label starts empty and is handed to TestSystem below as its status text.
    Text& status = ui.AddLabel(column, "", TextRole::Body);
    status.gameObject().SetName("Board");
    go->AddComponent<component::software::os::TestSystem>().status = &status;
    return go;
}

}  // namespace

void RegisterHardwareResources() {
    Resources::Register(kSmokeEffect, [] { return Burst("Smoke", ParticleEffects::Smoke, nullptr); });
    Resources::Register(kSparksEffect, [] { return Burst("Sparks", ParticleEffects::Sparks, "ErrorBuzz"); });
    Resources::Register(kExplosionEffect, Explosion);
    Resources::Register("Hint", Hint);
    Resources::Register(component::software::os::TestSystem::kTemplate, TestScreen);
}

}  // namespace qx::content
