/*
 * Turns catalogue entries into game objects, with one builder for each kind. A builder of an item
 * first has the model built, then puts an Item or a subclass on its root with the shared fields,
 * and then adds what the kind needs, because the later steps look up parts of the finished model
 * by name. The Kinds table ties kind names to builders and serves registration, the list of names
 * and the check. CheckItemKind looks at a built object from outside and lists what its kind lacks.
 * Entries refused here end in a DecodeError that starts with the spawnId.
 */
#include "content/ItemKinds.h"

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "content/ModelBuilder.h"
#include "content/PropKinds.h"
#include "content/sound/SoundLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/DecodeError.h"
#include "platform/codec/Json.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "save/ChildItem.h"
#include "world/Crate.h"
#include "world/CustomPaint.h"
#include "world/Destruction.h"
#include "world/Glue.h"
#include "world/Hint.h"
#include "world/Hook.h"
#include "world/Item.h"
#include "world/Seat.h"
#include "world/props/AddForce.h"
#include "world/props/Bomb.h"

namespace qx::content {

using namespace qx::platform;
using Value = nlohmann::ordered_json;

namespace {

// Looks up another model that the entry names, under "Components/" plus that name. An empty name
// and an unknown one both throw, so callers get a real template. They store its address, not a
// copy, so the template has to outlive the objects built with it.
const Template& TemplateOf(const CatalogueEntry& entry, const char* key) {
    const std::string name = entry.String(key);
    if (name.empty()) throw DecodeError(entry.spawnId + ": '" + key + "' names no model");
    const Template* t = Resources::Load("Components/" + name);
    if (!t) throw DecodeError(entry.spawnId + ": '" + key + "' names '" + name + "', which is not in the catalogue");
    return *t;
}

// An empty name means no sound and gives a null clip without asking the library.
std::shared_ptr<AudioClip> SoundOf(const CatalogueEntry& entry, const char* key, const char* fallback) {
    const std::string name = entry.String(key, fallback);
    return name.empty() ? nullptr : SoundLibrary::Get(name);
}

// T has to be world::Item or derive from it, since ApplyItemFields takes an Item. The component is
// attached first because the fields are partly worked out from the tag of the object it sits on.
template <class T>
T& AddItem(GameObject& go, const CatalogueEntry& entry) {
    T& item = go.AddComponent<T>();
    ApplyItemFields(item, entry);
    return item;
}

// The model as an item of type T, with its child items.
template <class T = world::Item>
std::unique_ptr<GameObject> ItemOf(const CatalogueEntry& entry, T** out = nullptr) {
    auto go = BuildModel(entry);
    T& item = AddItem<T>(*go, entry);
    if (out) *out = &item;
    return go;
}

// The child items come after the model, because each one looks up its part by name in the finished
// object.
std::unique_ptr<GameObject> Plain(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    AddChildItems(*go, entry);
    AddClatter(*go, entry);
    return go;
}

// Fields that the entry leaves out keep the values the Seat component starts with, as they are
// passed back in as the fallback.
std::unique_ptr<GameObject> Seat(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    auto& seat = go->AddComponent<world::Seat>();
    seat.seatPos = ModelBuilder::Vec3(entry.data, "seatPos", seat.seatPos, entry.spawnId);
    seat.standDistance = entry.Float("standDistance", seat.standDistance);
    // A capsule where the seated player's body is, so carried things still bump into them.
    GameObject* stand = go->CreateChild("Replacement");
    const Value* r = entry.Find("replacement");
    auto& capsule = stand->AddComponent<CapsuleCollider>();
    // The defaults hold field by field: a "replacement" with only a radius of 0.4 still gets the
    // centre (0, 1, 0) and the height 1.2.
    capsule.SetCenter(r ? ModelBuilder::Vec3(*r, "center", Vector3(0, 1.0f, 0), entry.spawnId) : Vector3(0, 1.0f, 0));
    capsule.SetRadius(r ? Json::GetFloat(*r, "radius", 0.3f) : 0.3f);
    capsule.SetHeight(r ? Json::GetFloat(*r, "height", 1.2f) : 1.2f);
    // The capsule starts switched off, and CheckItemKind reports a seat whose replacement is
    // missing or active.
    stand->SetActive(false);
    seat.replacementCollider = stand;
    AddChildItems(*go, entry);
    return go;
}

std::unique_ptr<GameObject> LampItem(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    const Value* l = entry.Find("light");
    GameObject* bulb = go->CreateChild("Light");
    bulb->transform().SetLocalPosition(l ? ModelBuilder::Vec3(*l, "pos", Vector3(0, 1, 0), entry.spawnId) : Vector3(0, 1, 0));
    auto& light = bulb->AddComponent<Light>();
    light.type = LightType::Point;
    // Without "light" the bulb still exists, at (0, 1, 0), and keeps the Light component's own
    // colour, intensity and range. With it, a missing intensity becomes 0.8 and a missing range 4.
    if (l) {
        if (const auto it = l->find("color"); it != l->end()) light.color = ModelBuilder::ColorOf(*it, entry.spawnId);
        light.intensity = Json::GetFloat(*l, "intensity", 0.8f);
        light.range = Json::GetFloat(*l, "range", 4);
    }
    AddChildItems(*go, entry);
    return go;
}

std::unique_ptr<GameObject> HookItem(const CatalogueEntry& entry) {
    world::Hook* hook = nullptr;
    // The Hook is itself the item here, so the item fields and the hook settings land on one
    // component, which ItemOf hands back through its second argument.
    auto go = ItemOf(entry, &hook);
    hook->detectInterval = entry.Float("detectInterval", hook->detectInterval);
    hook->detectDistance = entry.Float("detectDistance", hook->detectDistance);
    hook->hookOffset = ModelBuilder::Vec3(entry.data, "hookOffset", hook->hookOffset, entry.spawnId);
    hook->fixSound = SoundOf(entry, "fixSound", "Plug");
    hook->releaseSound = SoundOf(entry, "releaseSound", "Unplug");
    go->AddComponent<AudioSource>().SetSpatialBlend(1);
    return go;
}

std::unique_ptr<GameObject> GlueItem(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    go->AddComponent<world::Glue>();
    // The tag is set after ItemOf, so the default hint worked out in ApplyItemFields comes from
    // the tag in the model's own data and not from this one.
    go->SetTag("Glue");
    return go;
}

std::unique_ptr<GameObject> CrateItem(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    auto& crate = go->AddComponent<world::Crate>();
    const std::string openedId = entry.String("opened");
    const CatalogueEntry* opened = Catalogue::Find(openedId);
    if (!opened) throw DecodeError(entry.spawnId + ": 'opened' names '" + openedId + "', which is not in the catalogue");
    // The opened crate is built right away as a real object, while what it unpacks is kept only as
    // a template.
    auto inside = Catalogue::Build(*opened);
    if (!inside) throw DecodeError(entry.spawnId + ": its opened model built nothing");
    // The spawner belongs to this crate's opened copy only: the opened model on its own (as a
    // saved room re-creates it) must not unpack a second time.
    auto& box = inside->AddComponent<world::Box>();
    box.content = &TemplateOf(entry, "content");
    box.position = ModelBuilder::Vec3(entry.data, "contentOffset", Vec3::zero, entry.spawnId);
    box.rotation = ModelBuilder::Vec3(entry.data, "contentRotation", Vec3::zero, entry.spawnId);
    // Switched off before it joins the crate, so the crate does not show both models at once.
    // AddChild takes over ownership, and the crate keeps a reference to the child.
    inside->SetActive(false);
    crate.broken = go->AddChild(std::move(inside));
    return go;
}

std::unique_ptr<GameObject> Breakable(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    // Glass is handled through its Destruction base, so the settings below apply to both forms.
    world::Destruction& d = entry.Bool("glass") ? go->AddComponent<world::Glass>() : go->AddComponent<world::Destruction>();
    // The debris model is required: TemplateOf throws without it, while force, destroyTime and the
    // sound have defaults.
    d.spawn = &TemplateOf(entry, "debris");
    d.force = entry.Float("force", d.force);
    d.destroyTime = entry.Int("destroyTime", d.destroyTime);
    d.clip = SoundOf(entry, "sound", "Shatter");
    AddChildItems(*go, entry);
    return go;
}

// Goes straight to the model and skips ItemOf, so the pieces carry no Item and no spawnId.
// CheckItemKind insists on that.
std::unique_ptr<GameObject> Debris(const CatalogueEntry& entry) { return BuildModel(entry); }

// The picture is shown by the part called "Canvas" unless the entry names another. A part that is
// missing or draws nothing throws, so the builders below do not store a null renderer.
Renderer& CanvasOf(GameObject& go, const CatalogueEntry& entry) {
    return ModelBuilder::RendererOf(go, entry.String("canvas", "Canvas"), entry.spawnId);
}

std::unique_ptr<GameObject> PaintItem(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    go->AddComponent<world::CustomPaint>().rend = &CanvasOf(*go, entry);
    return go;
}

std::unique_ptr<GameObject> PaperItem(const CatalogueEntry& entry) {
    auto go = ItemOf(entry);
    auto& loader = go->AddComponent<world::TextureLoader>();
    loader.rend = &CanvasOf(*go, entry);
    loader.matIndex = entry.Int("matIndex", 0);
    return go;
}

std::unique_ptr<GameObject> FrameItem(const CatalogueEntry& entry) {
    // A frame is a paper item with one more component, so it reads the same "canvas" and
    // "matIndex", and CheckItemKind tests both kinds in one branch.
    auto go = PaperItem(entry);
    go->AddComponent<world::PaperFrame>();
    return go;
}

struct Kind {
    const char* name;
    Catalogue::Builder builder;
};

// A row added here is registered, listed and given the general checks with no further change.
// Anything special to the new kind needs its own branch in CheckItemKind.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"furniture", Plain}, {"prop", Plain},           {"seat", Seat},           {"lamp", LampItem},
        {"hook", HookItem},   {"glue", GlueItem},        {"crate", CrateItem},     {"breakable", Breakable},
        {"debris", Debris},   {"paint", PaintItem},      {"paper", PaperItem},     {"frame", FrameItem},
        {"bomb", BombItem},   {"forceField", ForceFieldItem},
    };
    return kinds;
}

template <class T>
bool Has(const GameObject& go) {
    return go.GetComponent<T>() != nullptr;
}

}  // namespace

std::unique_ptr<GameObject> BuildModel(const CatalogueEntry& entry) {
    return ModelBuilder::Build(entry.data, entry.spawnId, entry.spawnId);
}

void ApplyItemFields(world::Item& item, const CatalogueEntry& entry) {
    item.spawnId = entry.spawnId;
    item.info = entry.String("info");
    const int match = entry.Int("match");
    // The code is stored in one byte. Without this test 256 would wrap to 0 and match the wrong
    // things without notice.
    if (match < 0 || match > 255) throw DecodeError(entry.spawnId + ": 'match' is a code from 0 to 255");
    item.match = static_cast<std::uint8_t>(match);
    item.slotOffset = ModelBuilder::Vec3(entry.data, "slotOffset", Vec3::zero, entry.spawnId);
    // While carried, an item lights the slots it fits: by default those that take its tag.
    const std::string& tag = item.gameObject().tag();
    // An item tagged "Cup" with no "hint" gets the hint "Cup", and an untagged one gets none. An
    // empty "hint" in the entry turns the hint off even for a tagged item.
    const std::string hint = entry.String("hint", tag == "Untagged" ? "" : tag);
    // A Hint that is already on the object is left as it is, text included, so a second call does
    // not add another.
    if (!hint.empty() && !item.GetComponent<world::Hint>()) item.gameObject().AddComponent<world::Hint>().str = hint;
}

// Call this once the parts exist: a "part" that is not found in the object throws. An entry
// without the list is fine and adds nothing.
void AddChildItems(GameObject& object, const CatalogueEntry& entry) {
    const Value* list = entry.Find("childItems");
    if (!list) return;
    if (!list->is_array()) throw DecodeError(entry.spawnId + ": 'childItems' is not a list");
    for (const Value& c : *list) {
        if (!c.is_object()) throw DecodeError(entry.spawnId + ": a child item is not an object");
        auto& child = object.AddComponent<save_management::ChildItem>();
        child.target = &ModelBuilder::Child(object, Json::GetString(c, "part"), entry.spawnId).transform();
        child.id = Json::GetString(c, "id", child.id);
    }
}

void RegisterItemKinds() {
    for (const Kind& k : Kinds()) Catalogue::RegisterKind(k.name, k.builder);
    RegisterPropResources();
}

std::vector<std::string> ItemKindNames() {
    std::vector<std::string> out;
    for (const Kind& k : Kinds()) out.emplace_back(k.name);
    return out;
}

// Gathers all the gaps instead of stopping at the first, joined by commas: an item without a body
// and without a renderer gives "a Rigidbody, something to draw".
std::string CheckItemKind(const std::string& kind, const GameObject& go) {
    std::string missing;
    auto need = [&](bool ok, const char* what) {
        if (!ok) missing += (missing.empty() ? "" : ", ") + std::string(what);
    };
    const bool isItemKind = kind != "debris";
    bool known = false;
    for (const Kind& k : Kinds()) known = known || kind == k.name;
    // Kinds outside the table leave here, before the general checks, because those would report
    // gaps in objects that follow other rules.
    if (!known) return "";
    if (isItemKind) {
        const auto* item = go.GetComponent<world::Item>();
        need(item != nullptr, "an Item");
        // BuildModel names the object after the spawnId, so the two have to agree; renaming a
        // built object makes this fail. The null test in front matters because need only notes a
        // gap and the code goes on.
        need(item && item->spawnId == go.name(), "its spawnId");
        need(go.GetComponent<Rigidbody>() != nullptr, "a Rigidbody");
        need(go.GetComponent<Collider>() != nullptr, "a collider on the item itself");
    } else {
        need(go.GetComponent<world::Item>() == nullptr, "no Item (debris is not saved)");
        need(!go.GetComponentsInChildren<Rigidbody>(true).empty(), "pieces with bodies");
    }
    need(!go.GetComponentsInChildren<Renderer>(true).empty(), "something to draw");
    if (kind == "seat") {
        const auto* seat = go.GetComponent<world::Seat>();
        need(seat != nullptr, "a Seat");
        need(seat && seat->replacementCollider && !seat->replacementCollider->activeSelf(), "a hidden replacement collider");
    } else if (kind == "lamp") {
        need(go.GetComponentInChildren<Light>(true) != nullptr, "a Light");
    } else if (kind == "bomb") {
        const auto* bomb = go.GetComponent<world::Bomb>();
        need(bomb != nullptr, "a Bomb");
        need(bomb && bomb->explode, "an explosion");
    } else if (kind == "forceField") {
        need(go.GetComponentInChildren<world::AddForce>(true) != nullptr, "a force field");
    } else if (kind == "hook") {
        need(Has<world::Hook>(go), "a Hook");
        need(Has<AudioSource>(go), "an AudioSource");
    } else if (kind == "glue") {
        need(Has<world::Glue>(go), "a Glue");
        need(go.CompareTag("Glue"), "the tag Glue");
    } else if (kind == "crate") {
        const auto* crate = go.GetComponent<world::Crate>();
        need(crate != nullptr, "a Crate");
        const GameObject* opened = crate ? crate->broken.get() : nullptr;
        // The opened crate has to be a direct child of this one, as CrateItem leaves it, and still
        // be switched off.
        need(opened && !opened->activeSelf() && opened->parent() == &go, "a hidden opened crate inside");
        const auto* box = opened ? opened->GetComponent<world::Box>() : nullptr;
        need(box && box->content, "a Box spawner with its content");
        need(opened && opened->GetComponent<world::Item>(), "an opened crate that is an item");
    } else if (kind == "breakable") {
        const auto* d = go.GetComponent<world::Destruction>();
        need(d != nullptr, "a Destruction");
        // As with the other pairs here, a missing component reports both lines, "a Destruction,
        // its debris".
        need(d && d->spawn, "its debris");
    } else if (kind == "paint") {
        const auto* paint = go.GetComponent<world::CustomPaint>();
        need(paint && paint->rend, "a CustomPaint with its renderer");
    } else if (kind == "paper" || kind == "frame") {
        const auto* loader = go.GetComponent<world::TextureLoader>();
        need(loader && loader->rend, "a TextureLoader with its renderer");
        if (kind == "frame") need(Has<world::PaperFrame>(go), "a PaperFrame");
    }
    return missing;
}

}  // namespace qx::content
