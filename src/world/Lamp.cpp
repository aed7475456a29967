/*
 * Switches a lamp between its lit and dark looks. Awake records the ambient colours and each
 * lamp's emission, and SetIsOn restores the lit state from those records, so Awake has to run
 * first, while the scene still has its lit values.
 */
#include "world/Lamp.h"

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace qx::world {

using namespace qx::platform;

void Lamp::Awake() {
    const RenderSettings& settings = RenderSettings::Current();
    oldSky_ = settings.ambientSkyColor;
    oldEquator_ = settings.ambientEquatorColor;
    oldGround_ = settings.ambientGroundColor;
    glowColors_.clear();
    for (const Ref<Renderer>& r : lamps) {
        const auto& materials = r ? r->sharedMaterials() : std::vector<std::shared_ptr<Material>>();
        // A missing renderer or material still gets an entry, black, so that glowColors_[i]
        // belongs to lamps[i]; Glow relies on the shared index.
        glowColors_.push_back(!materials.empty() && materials.back() ? materials.back()->GetColor("_EmissionColor") : Color::black());
    }
}

void Lamp::Glow(bool on) {
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        Renderer* r = lamps[i].get();
        if (!r || r->sharedMaterials().empty()) continue;
        // The renderer's own copy: other objects sharing the look keep glowing.
        Material& m = *r->materials().back();
        if (on) {
            // A lamp added to the list after Awake has no recorded colour and glows white.
            m.SetColor("_EmissionColor", i < glowColors_.size() ? glowColors_[i] : Color::white());
            m.EnableKeyword("_EMISSION");
        } else {
            m.SetColor("_EmissionColor", Color::black());
            m.DisableKeyword("_EMISSION");
        }
    }
}

void Lamp::SetIsOn(bool on) {
    isOn_ = on;
    Glow(on);
    for (ChangeMat& change : mats) {
        Renderer* r = change.renderer.get();
        if (!r || change.index < 0) continue;
        auto materials = r->sharedMaterials();
        if (static_cast<std::size_t>(change.index) >= materials.size()) continue;
        const auto& look = on ? onMat : offMat;
        // With no look set for this state, the slot keeps the material it has.
        if (!look) continue;
        // The list is a local copy, so the new look reaches the renderer only when the whole list
        // is set back.
        materials[static_cast<std::size_t>(change.index)] = look;
        r->SetSharedMaterials(std::move(materials));
    }
    for (const Ref<Light>& light : lights) {
        if (light) light->SetEnabled(on);
    }
    RenderSettings& settings = RenderSettings::Current();
    settings.ambientSkyColor = on ? oldSky_ : offColor;
    settings.ambientEquatorColor = on ? oldEquator_ : offColor;
    settings.ambientGroundColor = on ? oldGround_ : offColor;
}

}  // namespace qx::world
