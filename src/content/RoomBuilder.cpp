/*
 * Turns JSON descriptions of rooms into live scene objects. LoadTexts parses the shared fixtures
 * and the layouts into a state that lasts as long as the program; Build later reads a layout from
 * it and merges each fixture's stored description with the fields the layout gives. A Builder
 * makes the structure, lights and fixtures first and only then connects those that need each
 * other, such as switch and lamp. What the room's controllers must reach is gathered in the
 * returned RoomWiring. A piece reports trouble by throwing, and the throw is caught around that
 * piece, so the pieces after it are still built.
 */
#include "content/RoomBuilder.h"

#include <map>
#include <nlohmann/json.hpp>

#include "component/AirConditioner.h"
#include "content/hardware/HardwareKinds.h"
#include "content/ModelBuilder.h"
#include "content/RoomFixtures.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/UiBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/Switch.h"
#include "vr/Receiver.h"
#include "world/Lamp.h"
#include "world/Platform.h"
#include "world/props/HiddenRoom.h"

namespace qx::content {

using namespace qx::platform;
using Value = nlohmann::ordered_json;

namespace {

// Loading does not clear this first: a fixture with a known name or a layout with a known index is
// replaced, and the others stay.
struct State {
    std::map<std::string, Value> fixtures;
    std::vector<RoomLayout> layouts;
};

// The static is made on the first call, so it exists however early the first load comes.
State& S() {
    static State state;
    return state;
}

// Fields of `over` win; objects merge member by member, everything else is replaced.
void MergeInto(Value& base, const Value& over) {
    // With {"light": {"range": 5, "intensity": 2}} as base and {"light": {"range": 8}} over it,
    // the range becomes 8 and the intensity stays 2. Lists are replaced whole, not joined. A null
    // is copied as well, and Member reads it as absent, so a layout can drop a fixture's part with
    // "trigger": null.
    for (auto it = over.begin(); it != over.end(); ++it) {
        if (it->is_object() && base.contains(it.key()) && base[it.key()].is_object()) MergeInto(base[it.key()], *it);
        else base[it.key()] = *it;
    }
}

// A missing key and an explicit null both give nullptr, and so does a value that is no object,
// since find then returns end(). The pointer leads into `object` and is good only while that lives
// unchanged.
const Value* Member(const Value& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Accepts one name or a list: "A" gives {"A"}, ["A", "B"] gives both in order, and a missing key
// gives an empty list. Anything else throws, even one wrong element in a list.
std::vector<std::string> Names(const Value& object, const char* key, const std::string& where) {
    std::vector<std::string> out;
    const Value* v = Member(object, key);
    if (!v) return out;
    if (v->is_string()) return {v->get<std::string>()};
    if (!v->is_array()) throw DecodeError(where + ": '" + key + "' is a name or a list of names");
    for (const Value& n : *v) {
        if (!n.is_string()) throw DecodeError(where + ": '" + key + "' is a name or a list of names");
        out.push_back(n.get<std::string>());
    }
    return out;
}

// The pose is relative to the parent, so the same fields serve a piece of the room, a panel on its
// unit and a button riding on the lift.
void Place(GameObject& go, const Value& desc, const std::string& where) {
    go.transform().SetLocalPosition(ModelBuilder::Vec3(desc, "pos", Vec3::zero, where));
    go.transform().SetLocalRotation(ModelBuilder::Rotation(desc, "rot", where));
}

// Used for the room's own lights and for the bulbs of lamp fixtures. The caller sets the position;
// the rotation is touched here only when the description has a "dir".
Light& AddLight(GameObject& go, const Value& desc, const std::string& where) {
    auto& light = go.AddComponent<Light>();
    const std::string type = Json::GetString(desc, "type", "point");
    if (type == "directional") light.type = LightType::Directional;
    else if (type == "spot") light.type = LightType::Spot;
    else if (type != "point") throw DecodeError(where + ": a light is point, directional or spot");
    if (const Value* c = Member(desc, "color")) light.color = ModelBuilder::ColorOf(*c, where);
    light.intensity = Json::GetFloat(desc, "intensity", 1);
    light.range = Json::GetFloat(desc, "range", 10);
    light.spotAngle = Json::GetFloat(desc, "spotAngle", 30);
    const std::string shadows = Json::GetString(desc, "shadows", "none");
    // Unlike an unknown light type, which throws, an unknown shadow name simply means no shadows.
    light.shadows = shadows == "soft" ? LightShadows::Soft : shadows == "hard" ? LightShadows::Hard : LightShadows::None;
    light.shadowStrength = Json::GetFloat(desc, "shadowStrength", 1);
    if (Member(desc, "dir")) {
        const Vector3 d = ModelBuilder::Vec3(desc, "dir", Vec3::forward, where);
        // Checked before normalising, because dividing by a length of zero would give a rotation
        // full of NaNs.
        if (glm::length(d) < 1e-5f) throw DecodeError(where + ": 'dir' has no length");
        go.transform().SetLocalRotation(LookRotation(glm::normalize(d)));
    }
    return light;
}

// Builds one layout into the scene being built.
class Builder {
public:
    // Keeps a reference to the layout, which must therefore live until Run returns.
    Builder(const RoomLayout& layout, std::vector<std::string>* problems) : layout_(layout), problems_(problems) {}

    // To be called once per Builder, as it moves the wiring out at the end. The root and its
    // SceneBindings come first because every later step hangs objects or subscriptions on them.
    RoomWiring Run() {
        const Value& data = *layout_.data;
        root_ = GameObject::Create("Room");
        bindings_ = &root_->AddComponent<SceneBindings>();
        Guard("ambient", [&] { Ambient(data); });
        ForEach(data, "structure", [&](const Value& e, const std::string& where) { Structure(e, where); });
        ForEach(data, "lights", [&](const Value& e, const std::string& where) {
            GameObject* go = root_->CreateChild(Json::GetString(e, "name", "Light"));
            go->transform().SetLocalPosition(ModelBuilder::Vec3(e, "pos", Vec3::zero, where));
            // With a "dir", AddLight sets the rotation, so "rot" is ignored when both are given.
            if (!Member(e, "dir")) go->transform().SetLocalRotation(ModelBuilder::Rotation(e, "rot", where));
            AddLight(*go, e, where);
        });
        ForEach(data, "fixtures", [&](const Value& e, const std::string& where) { Fixture(e, where); });
        // The links wait until all fixtures are built, so a layout may list a button before its
        // lift or a switch before its lamp. Each has its own Guard, and a failure in one leaves
        // the other working.
        Guard("the lift buttons", [&] { LinkLiftButtons(); });
        Guard("the light switch", [&] { LinkSwitch(); });
        Guard("the preset", [&] { Preset(data); });
        Guard("the player", [&] {
            if (const Value* p = Member(data, "player")) {
                // Without a "pos" the default of RoomWiring, (0, 1, 0), stays.
                wiring_.spawnPosition = ModelBuilder::Vec3(*p, "pos", wiring_.spawnPosition, layout_.file);
                wiring_.spawnHeading = Json::GetFloat(*p, "heading", 0);
                wiring_.spawnPitch = Json::GetFloat(*p, "pitch", 0);
            }
        });
        return std::move(wiring_);
    }

private:
    void Problem(const std::string& message) {
        Log::Error("room " + layout_.scene + ": " + message);
        if (problems_) problems_->push_back(message);
    }

    // Runs one piece and turns a std::exception into a reported problem, so that Run goes on with
    // the next piece. Children the piece had already added to the room stay there.
    template <class F>
    void Guard(const std::string& what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            // Messages of the model builder already say where they are.
            const std::string message = e.what();
            // Searching backwards from position 0 can only match at the start, so this tests for a
            // prefix. A message that already begins with `what` passes unchanged; others get it in
            // front, as in "the lift buttons: lift buttons without a lift".
            Problem(message.rfind(what, 0) == 0 ? message : what + ": " + message);
        }
    }

    template <class F>
    void ForEach(const Value& data, const char* key, F&& f) {
        const Value* list = Member(data, key);
        if (!list) return;
        if (!list->is_array()) {
            Problem(std::string("'") + key + "' is not a list");
            return;
        }
        int n = 0;
        for (const Value& e : *list) {
            const std::string where = layout_.file + " " + key + " " + std::to_string(++n);
            Guard(where, [&] {
                if (!e.is_object()) throw DecodeError("not an object");
                f(e, where);
            });
        }
    }

    // Sets the mode in any case, but only the colours the layout names; the others keep the value
    // the settings already hold.
    void Ambient(const Value& data) {
        RenderSettings& settings = RenderSettings::Current();
        settings.ambientMode = AmbientMode::Trilight;
        if (const Value* a = Member(data, "ambient")) {
            if (const Value* c = Member(*a, "sky")) settings.ambientSkyColor = ModelBuilder::ColorOf(*c, layout_.file);
            if (const Value* c = Member(*a, "equator")) settings.ambientEquatorColor = ModelBuilder::ColorOf(*c, layout_.file);
            if (const Value* c = Member(*a, "ground")) settings.ambientGroundColor = ModelBuilder::ColorOf(*c, layout_.file);
        }
    }

    void Structure(const Value& e, const std::string& where) {
        GameObject* go = root_->CreateChild(Json::GetString(e, "name", "Structure"));
        Place(*go, e, where);
        ModelBuilder::BuildInto(*go, e, where);
    }

    // The order matters: the model is built before the role is applied, because the roles look up
    // children, renderers or the body in that model. A fixture with no role, or with the role
    // "window", is finished once its model stands.
    void Fixture(const Value& e, const std::string& where) {
        const std::string name = Json::GetString(e, "fixture");
        auto found = S().fixtures.find(name);
        if (found == S().fixtures.end()) throw DecodeError("no fixture named '" + name + "'");
        // A copy, so the changes this layout makes do not leak into the stored fixture and from
        // there into other rooms.
        Value desc = found->second;
        MergeInto(desc, e);
        // Adds the name behind `where`, never in front, so Guard still recognises the start of the
        // message.
        const std::string at = where + " (" + name + ")";
        GameObject* go = root_->CreateChild(Json::GetString(desc, "name", name));
        Place(*go, desc, at);
        ModelBuilder::BuildInto(*go, desc, at);
        const std::string role = Json::GetString(desc, "role");
        if (role.empty() || role == "window") return;
        if (role == "door") Door(*go, desc, at);
        else if (role == "portal") Portal(*go, desc, at);
        else if (role == "lamp") Lamp(*go, desc, at);
        else if (role == "switch") LightSwitch(*go, desc, at);
        else if (role == "airConditioner") AirConditioner(*go, desc, at);
        else if (role == "lift") Lift(*go, desc, at);
        else if (role == "liftButton") LiftButton(*go, desc, at);
        else if (role == "vrEntry") go->AddComponent<vr::VirtualWorldEntry>();
        else if (role == "hiddenRoom") go->AddComponent<world::HiddenRoom>().clickCount = Json::GetInt(desc, "clickCount", 3);
        else throw DecodeError("unknown role '" + role + "'");
    }

    // A child at the pose the desc gives under `key`.
    static GameObject* Point(GameObject& go, const Value& desc, const char* key, const char* name, const std::string& where) {
        const Value* p = Member(desc, key);
        if (!p) throw DecodeError(std::string("no '") + key + "'");
        GameObject* point = go.CreateChild(name);
        Place(*point, *p, where);
        return point;
    }

    // A door must have a "packagePoint", or Point throws. With several doors the last one built
    // provides the point.
    void Door(GameObject& go, const Value& desc, const std::string& where) {
        wiring_.packagePoint = &Point(go, desc, "packagePoint", "Package Point", where)->transform();
    }

    void Portal(GameObject& go, const Value& desc, const std::string& where) {
        wiring_.portalPoint = &Point(go, desc, "portalPoint", "Portal Point", where)->transform();
        GameObject& ring = ModelBuilder::Child(go, Json::GetString(desc, "ring", "Ring"), where);
        // The ring opens, stays a moment and closes again; each delivery plays it once.
        auto& animator = go.AddComponent<Animator>();
        animator.unscaledTime = false;
        animator.AddState("Idle").Hide(&ring);
        Animator::State& show = animator.AddState("Show");
        // Timeline in seconds: the ring grows from 0.05 to full size during 0 to 0.35, stands
        // until 1.3, shrinks back for 0.4 and is hidden at 1.3 + 0.4 = 1.7. Whoever changes the
        // closing motion must move the time of the Hide along with it.
        show.Show(&ring).Move(&ring.transform(), Animator::Property::LocalScale, Vec3::one, 0.35f, 0, Animator::Ease::EaseOut);
        // back() is the motion just added, so this has to follow the first Move directly, before
        // the closing one is added.
        show.motions.back().from = Vector3(0.05f);
        show.Move(&ring.transform(), Animator::Property::LocalScale, Vector3(0.05f), 0.4f, 1.3f, Animator::Ease::SmoothStep);
        show.Hide(&ring, 1.7f);
        // Show can be entered from any state and falls back to Idle by itself when it has run out,
        // so the user of the animator only has to raise "Show".
        animator.AddTransition("*", "Show").When("Show");
        animator.AddTransition("Show", "Idle").AfterExitTime();
        animator.SetDefaultState("Idle");
        wiring_.portal = &animator;
    }

    // All lamp fixtures of a room feed one world::Lamp, so a single switch controls every glowing
    // part and bulb.
    void Lamp(GameObject& go, const Value& desc, const std::string& where) {
        world::Lamp* lamp = wiring_.lamp.get();
        if (!lamp) {
            // The first lamp of the room carries the switchable lighting; later ones join it.
            lamp = &go.AddComponent<world::Lamp>();
            if (const Value* off = Member(*layout_.data, "offAmbient")) lamp->offColor = ModelBuilder::ColorOf(*off, where);
            wiring_.lamp = lamp;
        }
        // "glow" names parts of the fixture's model; RendererOf finds their renderers, which is
        // why the model must be built already.
        for (const std::string& part : Names(desc, "glow", where)) lamp->lamps.emplace_back(&ModelBuilder::RendererOf(go, part, where));
        if (const Value* l = Member(desc, "light")) {
            GameObject* bulb = go.CreateChild("Light");
            bulb->transform().SetLocalPosition(ModelBuilder::Vec3(*l, "pos", Vec3::zero, where));
            lamp->lights.emplace_back(&AddLight(*bulb, *l, where));
        }
    }

    // Only prepares the switch; LinkSwitch connects it to the lamp later. With several switches
    // the last one built is the one that gets linked.
    void LightSwitch(GameObject& go, const Value& desc, const std::string& where) {
        auto& sw = go.AddComponent<ui::SimpleSwitch>();
        sw.button = &ModelBuilder::Child(go, Json::GetString(desc, "button", "Rocker"), where).transform();
        sw.onSound = sw.offSound = SoundLibrary::Get("Click");
        auto& source = go.AddComponent<AudioSource>();
        source.SetSpatialBlend(1);
        sw.source = &source;
        // The room starts lit; the loader sets the saved state.
        sw.isOn = true;
        // The tilt that goes with isOn = true, set by hand because assigning the field does not
        // move the rocker.
        sw.button->SetLocalEulerAngles(Vector3(0, 0, 10));
        wiring_.lampSwitch = &sw;
    }

    void LinkSwitch() {
        // A room without a switch or without a lamp is allowed and just stays unlinked.
        if (!wiring_.lampSwitch || !wiring_.lamp) return;
        Ref<world::Lamp> lamp = wiring_.lamp;
        // The subscription is kept in the room's SceneBindings, so it ends with the room. The
        // lambda holds a Ref and tests it on each toggle instead of relying on the lamp still
        // being there.
        bindings_->subscriptions.push_back(wiring_.lampSwitch->onToggle.Subscribe([lamp](bool on) {
            if (lamp) lamp->SetIsOn(on);
        }));
    }

    // The unit works without a panel: then only airConditioner is wired, and acTrigger and
    // acSwitch stay empty.
    void AirConditioner(GameObject& go, const Value& desc, const std::string& where) {
        auto& ac = go.AddComponent<component::AirConditioner>();
        wiring_.airConditioner = &ac;
        // Its sounds, smoke and the snow that falls and lies in a cold room.
        DressAirConditioner(ac, desc, where);
        const Value* panelDesc = Member(desc, "panel");
        if (!panelDesc) return;
        GameObject* panel = go.CreateChild("Panel");
        Place(*panel, *panelDesc, where);
        ModelBuilder::BuildInto(*panel, *panelDesc, where + " panel");
        wiring_.acTrigger = panel;
        auto& controls = panel->AddComponent<AcPanel>();
        controls.airConditioner = &ac;
        // "Power" is looked up by name in the panel's model. A panel without it gets no button and
        // no power lamp, yet can still have a screen.
        if (GameObject* power = panel->Find("Power")) {
            auto& button = power->AddComponent<AcPowerButton>();
            button.airConditioner = &ac;
            wiring_.acSwitch = &button;
            if (auto* r = power->GetComponentInChildren<Renderer>(true)) controls.powerLamp = r;
        }
        if (const Value* screen = Member(*panelDesc, "screen")) TemperatureScreen(*panel, controls, *screen, where);
    }

    // A little touch screen on the panel: the target temperature over a slider.
    static void TemperatureScreen(GameObject& panel, AcPanel& controls, const Value& screen, const std::string& where) {
        // The interface is laid out in units of a millimetre and scaled back by 1/1000: the
        // default 0.13 m becomes 130 units wide and again measures 0.13 m in the room.
        constexpr float kUnitsPerMetre = 1000;
        const Vector3 size = ModelBuilder::Vec3(screen, "size", Vector3(0.13f, 0.13f, 0), where);
        GameObject* go = panel.CreateChild<RectTransform>("Screen");
        auto& rt = *RectTransform::Of(*go);
        rt.SetSizeDelta({size.x * kUnitsPerMetre, size.y * kUnitsPerMetre});
        rt.SetLocalPosition(ModelBuilder::Vec3(screen, "pos", Vec3::zero, where));
        // A world canvas faces along its forward: turned round, it faces out of the wall.
        rt.SetLocalRotation(Euler(0, 180, 0));
        rt.SetLocalScale(Vector3(1 / kUnitsPerMetre));
        UiBuilder ui(UiStyle::Desktop);
        UiBuilder::SetUpCanvas(*go, UiStyle::Desktop).SetRenderMode(RenderMode::WorldSpace);
        // Part of the room, seen by the room's camera (which leaves the interface layer out).
        go->SetLayer(panel.layer());
        ui.AddPanel(*go, "Background").GetComponent<RectTransform>()->Stretch();
        GameObject& column = ui.AddColumn(*go, "Controls", -1, 10);
        column.GetComponent<RectTransform>()->Stretch();
        // Only a first text: AcPanel::Update replaces it with the real target on its first run
        // with a unit.
        Text& label = ui.AddLabel(column, "20°C", TextRole::Title);
        label.SetAlignment(TextAnchor::MiddleCenter);
        Slider& slider = ui.AddSlider(column, 0, 1, 0.5f);
        // 20 units of the width stay free, so a screen of 130 units gets a slider of 110.
        UiBuilder::SetSize(slider.gameObject(), size.x * kUnitsPerMetre - 20, -1);
        controls.label = &label;
        // AcPanel::Start subscribes to the slider only if it is set by then, so it must be
        // assigned here, while the room is being built.
        controls.slider = &slider;
    }

    // Expects the fixture's model to have brought a Rigidbody, as none is added here.
    void Lift(GameObject& go, const Value& desc, const std::string& where) {
        auto& lift = go.AddComponent<world::Platform>();
        lift.id = "Lift";
        // Both ends default to the world position where the lift was placed, so a layout that
        // gives only one of them moves the lift between there and its starting place.
        lift.pointA = ModelBuilder::Vec3(desc, "pointA", go.transform().position(), where);
        lift.pointB = ModelBuilder::Vec3(desc, "pointB", go.transform().position(), where);
        lift.acceleration = Json::GetFloat(desc, "acceleration", lift.acceleration);
        lift.goA = Json::GetBool(desc, "goA", false);
        lift.elevatorStartSound = SoundLibrary::Get("LiftStart");
        lift.elevatorMovingSound = SoundLibrary::Get("LiftHum");
        lift.elevatorStopSound = SoundLibrary::Get("LiftStop");
        auto& source = go.AddComponent<AudioSource>();
        source.SetSpatialBlend(1);
        lift.source = &source;
        lift.rb = go.GetComponent<Rigidbody>();
        if (!lift.rb) throw DecodeError("the lift has no body");
        // One material for all buttons of the lift: LinkLiftButtons shares it among them, so a
        // change to it shows on each.
        lift.buttonMaterial = Material::Create("Standard");
        lift.buttonMaterial->SetColor(Color(0.55f, 0.16f, 0.12f));
        lift.buttonMaterial->SetFloat("_Glossiness", 0.6f);
        if (const Value* t = Member(desc, "trigger")) {
            GameObject* rider = go.CreateChild("Rider");
            auto& box = rider->AddComponent<BoxCollider>();
            box.SetSize(ModelBuilder::Vec3(*t, "size", Vec3::one, where));
            box.SetCenter(ModelBuilder::Vec3(*t, "center", Vec3::zero, where));
            box.SetIsTrigger(true);
            rider->AddComponent<world::LiftTrigger>().platform = &lift;
        }
        // Recorded before the riding buttons are built, so an error in one of those still leaves
        // the lift wired and linked to the buttons made so far.
        lift_ = &lift;
        wiring_.sceneObjects.emplace_back(&lift);
        // Buttons riding on the lift itself.
        if (const Value* buttons = Member(desc, "buttons")) {
            auto found = S().fixtures.find("LiftButton");
            if (found == S().fixtures.end()) throw DecodeError("no fixture named 'LiftButton'");
            for (const Value& b : *buttons) {
                // Starts from the same "LiftButton" fixture as the buttons on the walls, with the
                // entry's fields merged over it. The pose is relative to the lift, so the button
                // travels with it.
                Value button = found->second;
                MergeInto(button, b);
                GameObject* child = go.CreateChild("Lift Button");
                Place(*child, button, where);
                ModelBuilder::BuildInto(*child, button, where + " button");
                LiftButton(*child, button, where);
            }
        }
    }

    // Only notes the button and its renderer, as the lift may not exist yet; LinkLiftButtons
    // completes both.
    void LiftButton(GameObject& go, const Value& desc, const std::string& where) {
        auto& button = go.AddComponent<world::LiftButton>();
        buttons_.push_back({&button, &ModelBuilder::RendererOf(go, Json::GetString(desc, "button", "Button"), where)});
    }

    void LinkLiftButtons() {
        // A room with neither buttons nor lift passes; buttons alone are reported as a problem.
        if (!buttons_.empty() && !lift_) throw DecodeError("lift buttons without a lift");
        for (auto& [button, renderer] : buttons_) {
            if (!button || !renderer) continue;
            button->platform = lift_;
            renderer->SetSharedMaterial(lift_->buttonMaterial);
        }
    }

    void Preset(const Value& data) {
        GameObject* group = root_->CreateChild("Preset");
        wiring_.preset = group;
        // Each entry is guarded by ForEach, so a bad one does not stop the group from being hidden
        // below.
        ForEach(data, "preset", [&](const Value& e, const std::string& where) {
            const std::string spawn = Json::GetString(e, "spawn");
            const Template* t = Resources::Load("Components/" + spawn);
            if (!t) throw DecodeError("no template 'Components/" + spawn + "'");
            auto item = t->Build();
            if (!item) throw DecodeError("'" + spawn + "' built nothing");
            Place(*item, e, where);
            // The item joins the group last, so one whose pose cannot be read never enters it.
            group->AddChild(std::move(item));
        });
        // Shown only for a new room: a saved room's own items take its place.
        group->SetActive(false);
    }

    const RoomLayout& layout_;
    std::vector<std::string>* problems_;
    GameObject* root_ = nullptr;
    SceneBindings* bindings_ = nullptr;
    RoomWiring wiring_;
    Ref<world::Platform> lift_;
    // Each button with the renderer of its visible part, collected from wall and lift alike until
    // LinkLiftButtons runs.
    std::vector<std::pair<Ref<world::LiftButton>, Ref<Renderer>>> buttons_;
};

}  // namespace

// Never stops at the first error: a broken fixtures document still lets the layouts load, and a
// broken layout is skipped. Each gives one message in the result.
std::vector<std::string> RoomBuilder::LoadTexts(const std::string& fixtures, const std::vector<std::string>& layouts) {
    std::vector<std::string> problems;
    State& s = S();
    try {
        Value doc = Json::Parse(fixtures);
        const Value* list = doc.is_object() ? Member(doc, "fixtures") : nullptr;
        if (!list || !list->is_array()) throw DecodeError("expected an object with a \"fixtures\" list");
        for (const Value& f : *list) {
            const std::string name = f.is_object() ? Json::GetString(f, "name") : "";
            if (name.empty()) {
                problems.push_back("fixtures: a fixture without a name");
                continue;
            }
            s.fixtures[name] = f;
        }
    } catch (const DecodeError& e) {
        problems.push_back(std::string("fixtures: ") + e.what());
    }
    for (const std::string& text : layouts) {
        try {
            auto data = std::make_shared<Value>(Json::Parse(text));
            RoomLayout layout;
            layout.scene = data->is_object() ? Json::GetString(*data, "scene") : "";
            // The text comes without its file name, so the scene name stands in for it in
            // messages.
            layout.file = layout.scene;
            if (layout.scene.empty()) throw DecodeError("a layout without a scene name");
            layout.index = Json::GetInt(*data, "index", -1);
            // The default of -1 makes a missing number and a negative one fail alike.
            if (layout.index < 0) throw DecodeError(layout.scene + ": no scene number");
            layout.nameKey = Json::GetString(*data, "nameKey", layout.scene);
            // Comes after the last read through `data`, which is null once moved. The document is
            // shared, so copying a RoomLayout does not copy the JSON.
            layout.data = std::move(data);
            // A layout with a number already held takes the earlier one's place, which keeps the
            // numbers unique for Find.
            auto same = std::find_if(s.layouts.begin(), s.layouts.end(), [&](const RoomLayout& l) { return l.index == layout.index; });
            if (same != s.layouts.end()) *same = std::move(layout);
            else s.layouts.push_back(std::move(layout));
        } catch (const DecodeError& e) {
            problems.push_back(e.what());
        }
    }
    // Sorted by number, so the order in which the texts came does not show in Layouts().
    std::sort(s.layouts.begin(), s.layouts.end(), [](const RoomLayout& a, const RoomLayout& b) { return a.index < b.index; });
    return problems;
}

// The folder's fixtures.json is set apart by its name, and every other .json file counts as a
// layout.
std::vector<std::string> RoomBuilder::Load() {
    const std::string folder = Paths::AssetsFolder() + "/rooms";
    std::string fixtures;
    std::vector<std::string> layouts, problems;
    for (const std::string& name : FileSystem::ListFiles(folder, ".json")) {
        auto text = FileSystem::ReadText(folder + "/" + name);
        if (!text) problems.push_back(name + ": cannot be read");
        else if (name == "fixtures.json") fixtures = *text;
        else layouts.push_back(*text);
    }
    if (fixtures.empty()) problems.push_back("fixtures.json is missing");
    // With no fixtures text, an empty list is passed on, so the missing file is reported once and
    // not again as a parse error.
    auto found = LoadTexts(fixtures.empty() ? R"({"fixtures":[]})" : fixtures, layouts);
    problems.insert(problems.end(), found.begin(), found.end());
    for (const std::string& p : problems) Log::Error("rooms: " + p);
    return problems;
}

const std::vector<RoomLayout>& RoomBuilder::Layouts() { return S().layouts; }

// Returns nullptr for an unknown number. The pointer leads into the stored vector, so it must not
// be kept across another load, which may move the layouts.
const RoomLayout* RoomBuilder::Find(int sceneIndex) {
    for (const RoomLayout& l : S().layouts) {
        if (l.index == sceneIndex) return &l;
    }
    return nullptr;
}

RoomWiring RoomBuilder::Build(const RoomLayout& layout, std::vector<std::string>* problems) {
    return Builder(layout, problems).Run();
}

}  // namespace qx::content
