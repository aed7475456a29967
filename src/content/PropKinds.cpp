/*
 * Turns catalogue entries into physical props. PropOf builds what they share (model, item fields,
 * child items, impact sound), and BombItem and ForceFieldItem add their own behaviour on top.
 * RegisterPropResources supplies the blast that a bomb uses when its entry names none, so it has
 * to run before such a bomb is built.
 */
#include "content/PropKinds.h"

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "content/ItemKinds.h"
#include "content/ModelBuilder.h"
#include "content/hardware/HardwareResources.h"
#include "content/sound/SoundLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/DecodeError.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "world/Item.h"
#include "world/props/AddForce.h"
#include "world/props/Bomb.h"
#include "world/props/Explosion.h"
#include "world/props/Impact.h"

namespace qx::content {

using namespace qx::platform;

namespace {

std::unique_ptr<GameObject> PropOf(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    ApplyItemFields(go->AddComponent<world::Item>(), entry);
    AddChildItems(*go, entry);
    AddClatter(*go, entry);
    return go;
}

}  // namespace

void AddClatter(GameObject& go, const CatalogueEntry& entry) {
    const std::string sound = entry.String("clatter");
    // An entry without a clatter sound gets neither the Impact nor an AudioSource from here.
    if (sound.empty()) return;
    auto& impact = go.AddComponent<world::Impact>();
    impact.impactSound = SoundLibrary::Get(sound);
    // The component's own value is the fallback, so its defaults stay in one place; the bombs
    // below do the same.
    impact.impactThreshold = entry.Float("clatterSpeed", impact.impactThreshold);
    // An AudioSource that is already there keeps its settings; a new one is made fully positional.
    if (!go.GetComponent<AudioSource>()) go.AddComponent<AudioSource>().SetSpatialBlend(1);
}

std::unique_ptr<GameObject> BombItem(const CatalogueEntry& entry) {
    auto go = PropOf(entry);
    // Points at whichever kind is made, so the shared settings below are written once.
    world::Bomb* bomb = nullptr;
    if (entry.Bool("boxes")) {
        auto& clearing = go->AddComponent<world::BoxRemovalBomb>();
        clearing.range = entry.Float("range", clearing.range);
        bomb = &clearing;
    } else {
        bomb = &go->AddComponent<world::Bomb>();
    }
    bomb->threshold = entry.Float("threshold", bomb->threshold);
    const std::string blast = entry.String("explode", kBlastEffect);
    bomb->explode = Resources::Load(blast);
    // Fails while the catalogue entry is being built instead of when the bomb goes off; the
    // unique_ptr frees the half-built object.
    if (!bomb->explode) throw DecodeError(entry.spawnId + ": 'explode' names '" + blast + "', which does not exist");
    return go;
}

std::unique_ptr<GameObject> ForceFieldItem(const CatalogueEntry& entry) {
    auto go = PropOf(entry);
    const nlohmann::ordered_json* v = entry.Find("volume");
    if (!v) throw DecodeError(entry.spawnId + ": a force field needs its 'volume'");
    // A separate child keeps the trigger box apart from the prop's own colliders.
    GameObject* volume = go->CreateChild("Field");
    auto& box = volume->AddComponent<BoxCollider>();
    box.SetSize(ModelBuilder::Vec3(*v, "size", Vector3(1), entry.spawnId));
    box.SetCenter(ModelBuilder::Vec3(*v, "center", Vector3(0), entry.spawnId));
    box.SetIsTrigger(true);
    auto& field = volume->AddComponent<world::AddForce>();
    // Read from the entry itself, not from its 'volume'; the default pushes upwards at 2.
    field.velocity = ModelBuilder::Vec3(entry.data, "velocity", Vector3(0, 2, 0), entry.spawnId);
    field.ignore = entry.Bool("ignore");
    return go;
}

void RegisterPropResources() {
    Resources::Register(kBlastEffect, [] {
        // Looked up when a blast is built, not at registration, so the explosion effect may be
        // registered later. Without it, a bare object carries the Explosion.
        const Template* look = Resources::Load(kExplosionEffect);
        std::unique_ptr<GameObject> go = look ? look->Build() : GameObject::Make("Blast");
        go->SetName("Blast");
        go->AddComponent<world::Explosion>();
        return go;
    });
}

}  // namespace qx::content
