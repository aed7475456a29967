/*
 * Turns catalogue entries for computer hardware and room appliances into ready game objects.
 * RegisterHardwareKinds ties each kind name to a builder, which makes the model, adds the
 * components that give it behaviour and fills them from the entry's fields. Parts that plug into
 * slots go through PartModel and AddPart, which demand a tag and read the common fields; cases,
 * tanks, generators and air conditioners start from the bare model. Builders find model parts by
 * name, so the model has to exist before the components are wired to it. Bad data ends the build
 * with a DecodeError naming the entry.
 */
#include "content/hardware/HardwareKinds.h"

#include <nlohmann/json.hpp>

#include "component/AirConditioner.h"
#include "component/Breakable.h"
#include "component/CPU.h"
#include "component/Case.h"
#include "component/ContainerCooler.h"
#include "component/Cooler.h"
#include "component/EnableOnPower.h"
#include "component/FanSpin.h"
#include "component/Generator.h"
#include "component/HardwareSlot.h"
#include "component/Liquid.h"
#include "component/LiquidNitrogenTank.h"
#include "component/Supply.h"
#include "component/software/os/TestSystem.h"
#include "content/Catalogue.h"
#include "content/ItemKinds.h"
#include "content/ModelBuilder.h"
#include "content/ParticleEffects.h"
#include "content/devices/DeviceKinds.h"
#include "content/hardware/HardwareResources.h"
#include "content/sound/SoundLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/DecodeError.h"
#include "platform/codec/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "world/TapTarget.h"

namespace qx::content {

using namespace qx::platform;
using namespace qx::component;
using Value = nlohmann::ordered_json;

namespace {

// Gives the tag a slot looks for when its entry has no "target" of its own; a "CPU_fan" slot, for
// example, looks for "Cooler". It also serves as the list of valid groups, because AddSlots
// rejects a group that yields null here. A group added here must be known to
// Motherboard::External::Group too: AddSlots takes a slot without a member list for the
// motherboard slot.
const char* DefaultTarget(std::string_view group) {
    if (group == "CPU") return "CPU";
    if (group == "CPU_fan") return "Cooler";
    if (group == "GPU") return "GPU";
    if (group == "RAM") return "RAM";
    if (group == "drive") return "Drive";
    if (group == "usb") return "USB";
    if (group == "output") return "Output";
    if (group == "supply") return "Supply";
    if (group == "motherboard") return "Motherboard";
    return nullptr;
}

std::string At(const CatalogueEntry& entry, const std::string& what) { return entry.spawnId + " " + what; }

// A template other kinds make at run time (effects, systems): checked when the model is built.
const Template* Effect(const CatalogueEntry& entry, const char* key, const char* fallback) {
    // The entry's own name wins over the fallback, and an empty name means the part goes without
    // this effect. A name that is given but not found stops the build, so a typo shows up here
    // instead of at the moment the effect is due.
    const std::string name = entry.String(key, fallback);
    if (name.empty()) return nullptr;
    const Template* t = Resources::Load(name);
    if (!t) throw DecodeError(entry.spawnId + ": '" + key + "' names '" + name + "', which is no template");
    return t;
}

// A copy of a part's look that lets the room show through: a fast fan's blur.
std::shared_ptr<Material> Blurred(const std::shared_ptr<Material>& normal) {
    // Of the normal look just the colour and the name carry over, with the alpha set to 0.45
    // whatever it was before. A blade without a material gets a grey blur named "Fan (Blur)".
    auto blur = Material::Create("Transparent");
    Color c = normal ? normal->color() : Color::gray();
    c.a = 0.45f;
    blur->SetColor(c);
    blur->name = (normal ? normal->name : std::string("Fan")) + " (Blur)";
    return blur;
}

// BuildModel for things that go into a slot. "Untagged" is what a model without a tag of its own
// reports; no slot target could pick such a part out, so it is refused here.
std::unique_ptr<GameObject> PartModel(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    if (go->tag() == "Untagged") throw DecodeError(entry.spawnId + ": a part needs a 'tag' for its slots");
    return go;
}

// T has to derive from Hardware, since both helpers fill the new component through its base. The
// model must already be built, because ApplyHardwareFields also looks for the light among its
// parts. The component belongs to the game object, and the returned reference lives as long as it
// does.
template <class T>
T& AddPart(GameObject& go, const CatalogueEntry& entry) {
    T& part = go.AddComponent<T>();
    ApplyItemFields(part, entry);
    ApplyHardwareFields(part, entry);
    return part;
}

// Makes a part breakable by knocks if its entry has "knocks"; without that field the part is left
// as it is. A missing "breakForce" keeps the value the Breakable component starts with.
void AddKnocks(GameObject& go, const CatalogueEntry& entry) {
    const Value* knocks = entry.Find("knocks");
    if (!knocks) return;
    if (!knocks->is_object()) throw DecodeError(entry.spawnId + ": 'knocks' is not an object");
    // An existing source is kept: a supply with a hum already has one, set up with its clip and
    // volume, when SupplyKind gets here.
    if (!go.GetComponent<AudioSource>()) go.AddComponent<AudioSource>().SetSpatialBlend(1);
    auto& breakable = go.AddComponent<Breakable>();
    breakable.breakForce = ModelBuilder::Float(*knocks, "breakForce", breakable.breakForce, At(entry, "knocks"));
    breakable.breakSound = SoundLibrary::Get(ModelBuilder::String(*knocks, "sound", "ErrorBuzz", At(entry, "knocks")));
}

// The power button takes taps: the pointer's tap targets sit on colliders, so it gets one of the
// size of its shape.
void MakePowerButton(Case& computerCase, GameObject& button) {
    // A collider that came with the model is kept. Otherwise the box takes the centre of the mesh
    // bounds as well as their size, since a mesh need not be centred on its object's origin.
    if (!button.GetComponent<Collider>()) {
        auto& box = button.AddComponent<BoxCollider>();
        if (const auto* filter = button.GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
            box.SetCenter(filter->sharedMesh()->bounds().center);
            box.SetSize(filter->sharedMesh()->bounds().size());
        }
    }
    // The listener holds a Ref and tests it on each tap, so a tap that comes after the case is
    // gone does nothing.
    Ref<Case> pressed(&computerCase);
    button.AddComponent<world::TapTarget>().onHit.AddListener([pressed] {
        if (pressed) pressed->Switch();
    });
}

// A case is an Item but not a Hardware part, so it needs no tag and has no capacity or wattage.
// AddSlots sorts its drive, supply and other slots into "external" and hands back the motherboard
// slot, which a case must have.
std::unique_ptr<GameObject> CaseKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    auto& computerCase = go->AddComponent<Case>();
    ApplyItemFields(go->AddComponent<world::Item>(), entry);
    computerCase.motherboard = AddSlots(*go, entry, computerCase.external);
    if (!computerCase.motherboard) throw DecodeError(entry.spawnId + ": a case needs a 'motherboard' slot");
    if (const Value* button = entry.Find("button")) {
        const std::string where = At(entry, "button");
        Renderer& r = ModelBuilder::RendererOf(*go, ModelBuilder::String(*button, "part", "Button", where), where);
        computerCase.button = &r;
        MakePowerButton(computerCase, r.gameObject());
        // The lit look is a copy, because setting the glow on the shared material itself would
        // light up everything that uses it, including the button while the case is off.
        auto lit = std::make_shared<Material>(*r.sharedMaterial());
        lit->name = r.sharedMaterial()->name + " (On)";
        // Without "on" the button glows green.
        const Value* on = Json::Has(*button, "on") ? &(*button)["on"] : nullptr;
        lit->SetColor("_EmissionColor", on ? ModelBuilder::ColorOf(*on, where) : Color(0.2f, 1, 0.3f));
        lit->EnableKeyword("_EMISSION");
        computerCase.onMaterial = lit;
    }
    return go;
}

std::unique_ptr<GameObject> MotherboardKind(const CatalogueEntry& entry) {
    auto go = PartModel(entry);
    auto& source = go->AddComponent<AudioSource>();
    source.SetSpatialBlend(1);
    auto& board = AddPart<Motherboard>(*go, entry);
    // A null result is the good one here: AddSlots returns a slot just for the group
    // "motherboard", and a board cannot hold another board. Its other slots have been filed in
    // board.external by then.
    if (AddSlots(*go, entry, board.external)) throw DecodeError(entry.spawnId + ": a board has no 'motherboard' slot");
    board.wirelessRange = entry.Float("wirelessRange", 0);
    if (board.wirelessRange < 0) throw DecodeError(entry.spawnId + ": 'wirelessRange' is negative");
    const std::string bios = entry.String("bios", "Systems/Bios");
    // Unlike the names that go through Effect, an unknown BIOS name is no error: the board falls
    // back to the test system's template.
    board.biosTemplate = Resources::Load(bios);
    if (!board.biosTemplate) board.biosTemplate = Resources::Load(software::os::TestSystem::kTemplate);
    board.beepSound = SoundLibrary::Get(entry.String("beep", "Beep"));
    board.explode = Effect(entry, "explode", kExplosionEffect);
    return go;
}

std::unique_ptr<GameObject> ProcessorKind(const CatalogueEntry& entry) {
    auto go = PartModel(entry);
    auto& cpu = AddPart<CPU>(*go, entry);
    cpu.defaultFrequency = entry.Float("defaultFrequency", cpu.defaultFrequency);
    // Has to follow the line above, so that a processor starts at the frequency its entry gives
    // and not at the component's built-in one.
    cpu.frequency = cpu.defaultFrequency;
    cpu.heat = entry.Float("heat", cpu.heat);
    cpu.burnTemp = entry.Float("burnTemp", cpu.burnTemp);
    if (const Value* c = entry.Find("burnedColor")) cpu.burnedColor = ModelBuilder::ColorOf(*c, entry.spawnId);
    const std::string surface = entry.String("surface");
    if (!surface.empty()) cpu.surface = &ModelBuilder::RendererOf(*go, surface, entry.spawnId);
    cpu.particle = Effect(entry, "particle", kSmokeEffect);
    return go;
}

// The component's own values serve as fallbacks, so an entry lists just what differs from them.
// The result of AddFan is ignored because a fan is optional: an entry without "fan" makes a cooler
// with no moving blade.
std::unique_ptr<GameObject> AirCoolerKind(const CatalogueEntry& entry) {
    auto go = PartModel(entry);
    auto& cooler = AddPart<Cooler>(*go, entry);
    cooler.cooling = entry.Float("cooling", cooler.cooling);
    cooler.coolingWithoutPower = entry.Float("coolingWithoutPower", cooler.coolingWithoutPower);
    cooler.burnTemp = entry.Float("burnTemp", cooler.burnTemp);
    AddFan(*go, entry);
    return go;
}

// Makes the child that carries a particle effect. It exists even if the entry lacks the key, and
// then sits at the parent's origin unturned, so callers can add their component without a check.
GameObject& EffectChild(GameObject& go, const CatalogueEntry& entry, const char* key, const char* name) {
    GameObject* child = go.CreateChild(name);
    if (const Value* v = entry.Find(key)) {
        child->transform().SetLocalPosition(ModelBuilder::Vec3(*v, "pos", Vector3(0), At(entry, key)));
        child->transform().SetLocalRotation(ModelBuilder::Rotation(*v, "rot", At(entry, key)));
    }
    return *child;
}

// A cooler that holds liquid nitrogen. The vapour is there from the start but does not play by
// itself; the ContainerCooler gets a pointer to it. The moving liquid surface is optional, and its
// Liquid component goes on the object of the named part, not on the root.
std::unique_ptr<GameObject> NitrogenContainerKind(const CatalogueEntry& entry) {
    auto go = PartModel(entry);
    auto& pot = AddPart<ContainerCooler>(*go, entry);
    pot.loss = entry.Float("loss", 0.01f);
    pot.cooling = entry.Float("cooling", pot.cooling);
    auto& vapour = EffectChild(*go, entry, "vapour", "Vapour").AddComponent<ParticleSystem>();
    ParticleEffects::Vapour(vapour);
    vapour.main.playOnAwake = false;
    pot.particle = &vapour;
    if (const Value* liquid = entry.Find("liquid")) {
        const std::string where = At(entry, "liquid");
        Renderer& surface = ModelBuilder::RendererOf(*go, ModelBuilder::String(*liquid, "part", "Liquid", where), where);
        auto& slosh = surface.gameObject().AddComponent<Liquid>();
        slosh.rend = &surface;
        slosh.fillAmount = ModelBuilder::Float(*liquid, "fill", slosh.fillAmount, where);
        slosh.MaxWobble = ModelBuilder::Float(*liquid, "maxWobble", slosh.MaxWobble, where);
    }
    return go;
}

// Builds the tank from three pieces besides its model: a lid on a hinge, a vapour effect and a
// refill zone. The lid is a physics body of its own, joined to the tank's body, which is why both
// "body" and "lid" are required.
std::unique_ptr<GameObject> NitrogenTankKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    auto& tank = go->AddComponent<LiquidNitrogenTank>();
    ApplyItemFields(tank, entry);
    auto* body = go->GetComponent<Rigidbody>();
    if (!body) throw DecodeError(entry.spawnId + ": a tank needs a 'body' for its lid's hinge");
    const Value* lidModel = entry.Find("lid");
    if (!lidModel) throw DecodeError(entry.spawnId + ": a tank needs a 'lid'");
    const std::string where = At(entry, "lid");
    GameObject* lid = go->CreateChild("Lid");
    lid->transform().SetLocalPosition(ModelBuilder::Vec3(*lidModel, "pos", Vector3(0), where));
    ModelBuilder::BuildInto(*lid, *lidModel, where);
    // Checked after BuildInto, since the lid's description may bring a body with its own mass. The
    // 0.3 applies to lids that do not.
    if (!lid->GetComponent<Rigidbody>()) lid->AddComponent<Rigidbody>().SetMass(0.3f);
    auto& hinge = lid->AddComponent<HingeJoint>();
    hinge.SetConnectedBody(body);
    hinge.SetAxis(ModelBuilder::Vec3(*lidModel, "axis", Vector3(1, 0, 0), where));
    hinge.SetAnchor(ModelBuilder::Vec3(*lidModel, "hinge", Vector3(0), where));
    hinge.SetUseLimits(true);
    // With the defaults the lid turns between -110 and 0 degrees about its axis, so from the pose
    // it is built in it can swing one way only.
    hinge.SetLimits({ModelBuilder::Float(*lidModel, "minAngle", -110, where), ModelBuilder::Float(*lidModel, "maxAngle", 0, where)});
    tank.cover = &hinge;

    auto& vapour = EffectChild(*go, entry, "vapour", "Vapour").AddComponent<ParticleSystem>();
    ParticleEffects::Vapour(vapour);
    vapour.main.playOnAwake = false;
    tank.particle = &vapour;

    // The refill zone is a child of its own so that it can carry a tag and be switched on and off
    // apart from the tank. It starts switched off, and the tank keeps a pointer to it.
    GameObject* range = go->CreateChild("Refill Range");
    range->SetTag("LiquidNitrogenTank");
    auto& zone = range->AddComponent<BoxCollider>();
    zone.SetIsTrigger(true);
    // The 0.3 cube is the size for a "refill" without "size". With no "refill" at all the zone
    // stays at the tank's origin and keeps the collider's default size.
    if (const Value* refill = entry.Find("refill")) {
        range->transform().SetLocalPosition(ModelBuilder::Vec3(*refill, "pos", Vector3(0), At(entry, "refill")));
        zone.SetSize(ModelBuilder::Vec3(*refill, "size", Vector3(0.3f), At(entry, "refill")));
    }
    range->SetActive(false);
    tank.refillRange = range;
    return go;
}

// The kind for parts with no behaviour beyond Hardware itself; breaking and a spinning fan come in
// if the entry has "knocks" or "fan". OutputKind builds on it, so a change here reaches outputs
// too.
std::unique_ptr<GameObject> PlainPartKind(const CatalogueEntry& entry) {
    auto go = PartModel(entry);
    AddPart<Hardware>(*go, entry);
    AddKnocks(*go, entry);
    AddFan(*go, entry);
    return go;
}

std::unique_ptr<GameObject> OutputKind(const CatalogueEntry& entry) {
    auto go = PlainPartKind(entry);
    if (const Value* light = entry.Find("light")) {
        const std::string where = At(entry, "light");
        GameObject& glow = ModelBuilder::Child(*go, ModelBuilder::String(*light, "part", "Glow", where), where);
        auto& lamp = glow.CreateChild("Light")->AddComponent<Light>();
        lamp.type = LightType::Point;
        if (Json::Has(*light, "color")) lamp.color = ModelBuilder::ColorOf((*light)["color"], where);
        lamp.range = ModelBuilder::Float(*light, "range", 1.5f, where);
        lamp.intensity = ModelBuilder::Float(*light, "intensity", 1.2f, where);
        // The lamp is a child of the glow part, so switching that part off darkens both.
        // EnableOnPower sits on the root, which stays active while the glow is off. Whatever else
        // hangs below the named part goes on and off with it, so "part" should name just the piece
        // that lights up.
        glow.SetActive(false);
        go->AddComponent<EnableOnPower>().obj = &glow;
    }
    return go;
}

std::unique_ptr<GameObject> SupplyKind(const CatalogueEntry& entry) {
    auto go = PartModel(entry);
    auto& supply = AddPart<Supply>(*go, entry);
    supply.sound = entry.Bool("sound", false);
    supply.spark = Effect(entry, "spark", kSparksEffect);
    // The hum is a loop that neither starts by itself nor can be heard at first, as its volume is
    // 0. This block comes before AddKnocks, which would otherwise add a source of its own.
    if (supply.sound) {
        auto& source = go->AddComponent<AudioSource>();
        source.SetClip(SoundLibrary::Get(entry.String("hum", "FanHum")));
        source.SetLoop(true);
        source.SetPlayOnAwake(false);
        source.SetSpatialBlend(1);
        source.SetVolume(0);
    }
    // AddFan stands first in the condition on purpose: it must run for silent supplies too. With
    // the two tests swapped, a supply without sound would skip the call and its blade would not
    // spin.
    if (!AddFan(*go, entry) && supply.sound) throw DecodeError(entry.spawnId + ": a supply's hum follows its 'fan'");
    AddKnocks(*go, entry);
    return go;
}

// The generator's effect lives on a trigger box in a child object, while the root is the item the
// player handles. "center" moves that child, not the box within it; without "size" the field is a
// cube of 1 unit.
std::unique_ptr<GameObject> GeneratorKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    ApplyItemFields(go->AddComponent<world::Item>(), entry);
    const Value* field = entry.Find("field");
    if (!field) throw DecodeError(entry.spawnId + ": a generator needs a 'field'");
    GameObject* zone = go->CreateChild("Field");
    zone->transform().SetLocalPosition(ModelBuilder::Vec3(*field, "center", Vector3(0), At(entry, "field")));
    auto& box = zone->AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(ModelBuilder::Vec3(*field, "size", Vector3(1), At(entry, "field")));
    zone->AddComponent<Generator>();
    return go;
}

std::unique_ptr<GameObject> AirConditionerKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    // An air conditioner is a fixture unless its entry says "item": true, in which case it also
    // gets the item component and fields.
    if (entry.Bool("item", false)) ApplyItemFields(go->AddComponent<world::Item>(), entry);
    auto& ac = go->AddComponent<AirConditioner>();
    DressAirConditioner(ac, entry.data, entry.spawnId);
    return go;
}

}  // namespace

// Takes plain JSON and a name for error messages instead of a catalogue entry, so a unit described
// elsewhere can be dressed the same way. The unit's model must be built already, as the button and
// knob are looked up in it by name. Numbers missing from the description keep the component's
// values.
void DressAirConditioner(AirConditioner& ac, const Value& desc, const std::string& where) {
    GameObject& go = ac.gameObject();
    ac.maxTemperature = ModelBuilder::Float(desc, "maxTemperature", ac.maxTemperature, where);
    ac.minTemperature = ModelBuilder::Float(desc, "minTemperature", ac.minTemperature, where);
    ac.minSlider = ModelBuilder::Float(desc, "minSlider", ac.minSlider, where);
    ac.maxSlider = ModelBuilder::Float(desc, "maxSlider", ac.maxSlider, where);
    ac.moveSpeed = ModelBuilder::Float(desc, "moveSpeed", ac.moveSpeed, where);
    ac.maxHeight = ModelBuilder::Float(desc, "maxHeight", ac.maxHeight, where);
    ac.minHeight = ModelBuilder::Float(desc, "minHeight", ac.minHeight, where);
    if (Json::Has(desc, "button")) ac.button = &ModelBuilder::RendererOf(go, ModelBuilder::String(desc, "button", "", where), where);
    if (Json::Has(desc, "knob")) ac.sliderTransform = &ModelBuilder::Child(go, ModelBuilder::String(desc, "knob", "", where), where).transform();

    auto* source = go.GetComponent<AudioSource>();
    if (!source) {
        source = &go.AddComponent<AudioSource>();
        source->SetSpatialBlend(1);
    }
    ac.source = source;
    ac.turnOn = SoundLibrary::Get("PowerOn");
    ac.turnOff = SoundLibrary::Get("Shutdown");
    ac.turnSnow = SoundLibrary::Get("Alert");

    // Places a child from one field of desc[key], or at the fallback if the key or field is
    // missing. Rotation is read just for the field "pos": the smoke can be turned with "rot",
    // while "snow" holds two positions, "fall" and "layer", and neither is turned.
    auto place = [&](GameObject& child, const char* key, const char* field, Vector3 fallback) {
        const Value* v = Json::Has(desc, key) ? &desc[key] : nullptr;
        child.transform().SetLocalPosition(v ? ModelBuilder::Vec3(*v, field, fallback, where + " " + key) : fallback);
        if (v && std::string_view(field) == "pos") child.transform().SetLocalRotation(ModelBuilder::Rotation(*v, "rot", where + " " + key));
    };
    GameObject* smokeGo = go.CreateChild("Smoke");
    place(*smokeGo, "smoke", "pos", Vector3(0, -0.15f, 0.12f));
    auto& smoke = smokeGo->AddComponent<ParticleSystem>();
    ParticleEffects::Smoke(smoke);
    smoke.main.playOnAwake = false;
    ac.smoke = &smoke;

    // The snow falls over the room in front of the unit and its layer rises from the floor.
    const Value* snow = Json::Has(desc, "snow") ? &desc["snow"] : nullptr;
    const std::string at = where + " snow";
    // One area serves both the falling flakes and the layer below them, which keeps the two the
    // same width and depth. Its y goes to the flakes alone; the layer's height is "thickness".
    const Vector3 area = snow ? ModelBuilder::Vec3(*snow, "area", Vector3(4, 0.1f, 4), at) : Vector3(4, 0.1f, 4);
    GameObject* fall = go.CreateChild("Snowfall");
    place(*fall, "snow", "fall", Vector3(0, -0.3f, 2));
    auto& flakes = fall->AddComponent<ParticleSystem>();
    ParticleEffects::Snow(flakes, area);
    flakes.main.playOnAwake = false;
    ac.snowParticle = &flakes;
    GameObject* layer = go.CreateChild("Snow Layer");
    const float thickness = snow ? ModelBuilder::Float(*snow, "thickness", 0.2f, at) : 0.2f;
    // The layer is described in the same form as a catalogue model, as a list with one box, and
    // built by the same code. With the defaults the box measures 4 by 0.2 by 4.
    Value model = Value::object();
    model["parts"] = Value::array({Value{{"name", "Snow"}, {"shape", "box"}, {"size", {area.x, thickness, area.z}},
                                         {"color", "#f4f8ff"}, {"smoothness", 0.2}}});
    ModelBuilder::BuildInto(*layer, model, at);
    place(*layer, "snow", "layer", Vector3(0, 0, 2));
    // Built in advance but hidden; the air conditioner holds the pointer through which it can be
    // shown.
    layer->SetActive(false);
    ac.snow = layer;
}

// Fields that are missing count as 0, overwriting whatever the component started with. A negative
// capacity or wattage is refused, whereas the score is not checked.
void ApplyHardwareFields(Hardware& part, const CatalogueEntry& entry) {
    part.capacity = entry.Int("capacity", 0);
    part.score = entry.Int("score", 0);
    part.wattage = entry.Float("wattage", 0);
    if (part.capacity < 0 || part.wattage < 0) throw DecodeError(entry.spawnId + ": 'capacity' and 'wattage' are not negative");
    AddLights(part, entry);
}

// Creates a child with a trigger volume and a HardwareSlot for each item of "slots". Ordinary
// slots are appended to their group in "external", in the order of the list; the motherboard slot
// is returned instead, or null if there is none. The caller decides whether null is right: a case
// requires that slot, a board refuses it.
HardwareSlot* AddSlots(GameObject& root, const CatalogueEntry& entry, Motherboard::External& external) {
    const Value* list = entry.Find("slots");
    if (!list) return nullptr;
    if (!list->is_array()) throw DecodeError(entry.spawnId + ": 'slots' is not a list");
    HardwareSlot* boardSlot = nullptr;
    const auto plug = SoundLibrary::Get("Plug");
    const auto unplug = SoundLibrary::Get("Unplug");
    int index = 0;
    for (const Value& s : *list) {
        // The number starts at 1 and runs through the whole list, not through each group. If the
        // third item is the first RAM slot, its default name is still "RAM slot 3", and errors
        // call it "slot 3".
        const std::string where = At(entry, "slot " + std::to_string(++index));
        if (!s.is_object()) throw DecodeError(where + ": not an object");
        const std::string group = ModelBuilder::String(s, "group", "", where);
        const char* target = DefaultTarget(group);
        if (!target) throw DecodeError(where + ": 'group' is one of CPU, CPU_fan, GPU, RAM, drive, output, supply, usb, motherboard");
        // Null marks the motherboard slot, which belongs to no group; the end of the loop relies
        // on this to tell the two cases apart.
        auto* members = group == "motherboard" ? nullptr : external.Group(group);
        if (group == "motherboard" && boardSlot) throw DecodeError(where + ": only one 'motherboard' slot");

        GameObject* node = root.CreateChild(ModelBuilder::String(s, "name", group + " slot " + std::to_string(index), where));
        node->transform().SetLocalPosition(ModelBuilder::Vec3(s, "pos", Vector3(0), where));
        node->transform().SetLocalRotation(ModelBuilder::Rotation(s, "rot", where));
        auto& volume = node->AddComponent<BoxCollider>();
        volume.SetIsTrigger(true);
        volume.SetCenter(ModelBuilder::Vec3(s, "center", Vector3(0), where));
        volume.SetSize(ModelBuilder::Vec3(s, "size", Vector3(0.1f), where));
        auto& slot = node->AddComponent<HardwareSlot>();
        slot.target = ModelBuilder::String(s, "target", target, where);
        if (Json::Has(s, "matches")) {
            const Value& codes = s["matches"];
            if (!codes.is_array()) throw DecodeError(where + ": 'matches' is not a list of codes");
            for (const Value& code : codes) {
                // Codes are stored in one byte, so the range is checked before the cast; 256 would
                // otherwise turn into 0 without notice. A slot without "matches" keeps an empty
                // list.
                if (!code.is_number_integer() || code.get<int>() < 0 || code.get<int>() > 255)
                    throw DecodeError(where + ": a code in 'matches' is not a number from 0 to 255");
                slot.matches.push_back(static_cast<std::uint8_t>(code.get<int>()));
            }
        }
        slot.breakForce = ModelBuilder::Float(s, "breakForce", slot.breakForce, where);
        slot.setParent = Json::GetBool(s, "setParent", true);
        slot.plug = plug;
        slot.unplug = unplug;
        // Either key is enough to create the insert point, and the other then counts as zero. Its
        // pose is relative to the slot, not to the case or board. With neither key, insertPos is
        // left as the component has it.
        if (Json::Has(s, "insert") || Json::Has(s, "insertRot")) {
            GameObject* insert = node->CreateChild("Insert");
            insert->transform().SetLocalPosition(ModelBuilder::Vec3(s, "insert", Vector3(0), where));
            insert->transform().SetLocalRotation(ModelBuilder::Rotation(s, "insertRot", where));
            slot.insertPos = &insert->transform();
        }
        if (members) {
            members->emplace_back(&slot);
        } else {
            boardSlot = &slot;
        }
    }
    return boardSlot;
}

// Sets the part named in "fan" spinning. Returns null if the entry has no fan, which SupplyKind
// uses to insist on one for a supply that hums.
FanSpin* AddFan(GameObject& root, const CatalogueEntry& entry) {
    const Value* fan = entry.Find("fan");
    if (!fan) return nullptr;
    const std::string where = At(entry, "fan");
    if (!fan->is_object()) throw DecodeError(where + ": not an object");
    Renderer& blade = ModelBuilder::RendererOf(root, ModelBuilder::String(*fan, "part", "Fan", where), where);
    // Added to the blade's own object and not to the root, so that the blade turns and the housing
    // stays still.
    auto& spin = blade.gameObject().AddComponent<FanSpin>();
    spin.speed = ModelBuilder::Float(*fan, "speed", spin.speed, where);
    spin.maxSpeed = ModelBuilder::Float(*fan, "maxSpeed", spin.maxSpeed, where);
    spin.damping = ModelBuilder::Float(*fan, "damping", spin.damping, where);
    spin.fan = &blade;
    // Set before the blur is made from it. FanSpin keeps both materials, so it can change from one
    // to the other and back.
    spin.normalMaterial = blade.sharedMaterial();
    spin.blurMaterial = Blurred(spin.normalMaterial);
    return &spin;
}

// The builders above are private to this code, and this is where they become reachable. The
// strings are the kind names that catalogue entries must use, so renaming one here means changing
// the entries as well. Call it before building entries of these kinds.
void RegisterHardwareKinds() {
    RegisterHardwareResources();
    Catalogue::RegisterKind("case", CaseKind);
    Catalogue::RegisterKind("motherboard", MotherboardKind);
    Catalogue::RegisterKind("processor", ProcessorKind);
    Catalogue::RegisterKind("airCooler", AirCoolerKind);
    Catalogue::RegisterKind("nitrogenContainer", NitrogenContainerKind);
    Catalogue::RegisterKind("nitrogenTank", NitrogenTankKind);
    Catalogue::RegisterKind("part", PlainPartKind);
    Catalogue::RegisterKind("output", OutputKind);
    Catalogue::RegisterKind("supply", SupplyKind);
    Catalogue::RegisterKind("generator", GeneratorKind);
    Catalogue::RegisterKind("airConditioner", AirConditionerKind);
}

}  // namespace qx::content
