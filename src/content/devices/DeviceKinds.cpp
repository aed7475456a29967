/*
 * Turns catalogue entries into drives, screens, projectors, printers, ink, cameras and LED
 * displays. RegisterDeviceKinds ties each kind name to a builder that makes the model, adds the
 * components and then reads the entry's own fields to wire up parts, lenses and materials. Values
 * left out fall back to defaults, while those that fail the checks here throw a DecodeError naming
 * the entry. The screen kinds share DressScreen for the panel and BuildCanvas for the interface,
 * and differ mainly in how that canvas is drawn.
 */
#include "content/devices/DeviceKinds.h"

#include <nlohmann/json.hpp>

#include "component/CameraDevice.h"
#include "component/Display.h"
#include "component/Led.h"
#include "component/LedDisplay.h"
#include "component/LightProjector.h"
#include "component/Monitor.h"
#include "component/Printer.h"
#include "component/PrinterInk.h"
#include "component/Projector.h"
#include "component/Storage.h"
#include "component/TexturedMonitor.h"
#include "content/Catalogue.h"
#include "content/ItemKinds.h"
#include "content/ModelBuilder.h"
#include "content/hardware/HardwareKinds.h"
#include "content/sound/SoundLibrary.h"
#include "frame/LocalizationText.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/DecodeError.h"
#include "platform/codec/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "world/Interact.h"
#include "world/Item.h"

namespace qx::content {

using namespace qx::platform;
using namespace qx::component;
using Value = nlohmann::ordered_json;

namespace {

// Used when a screen gives no canvas size. Textured monitors and projectors also take their
// picture size from it when they give no width or height.
constexpr Vector2 kDefaultCanvas{800, 480};

std::string At(const CatalogueEntry& entry, const std::string& what) { return entry.spawnId + " " + what; }

// A missing section yields an empty object, so the readers that follow find no keys and use their
// defaults. That object is static because the result is a reference that has to outlive the call.
const Value& Section(const CatalogueEntry& entry, const char* key) {
    static const Value empty = Value::object();
    const Value* v = entry.Find(key);
    if (!v) return empty;
    if (!v->is_object()) throw DecodeError(entry.spawnId + ": '" + key + "' is not an object");
    return *v;
}

// Only a missing key gives the fallback. A key that is there has to hold exactly two numbers:
// [1024, 600] gives (1024, 600), while [1024] or null throws.
Vector2 Pair(const Value& object, const char* key, Vector2 fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw DecodeError(where + ": '" + key + "' is a list of two numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Adds the main component and fills in its item fields. The test for Hardware is made at compile
// time, so the call to ApplyHardwareFields is not even compiled for a T that is not Hardware.
template <class T>
T& AddItemPart(GameObject& go, const CatalogueEntry& entry) {
    T& part = go.AddComponent<T>();
    ApplyItemFields(part, entry);
    if constexpr (std::is_base_of_v<Hardware, T>) ApplyHardwareFields(part, entry);
    return part;
}

void ApplyDeviceFields(Device& device, const CatalogueEntry& entry) {
    device.deviceName = entry.String("deviceName", entry.spawnId);
    device.deviceType = entry.Int("deviceType", 0);
}

// The interface side of a screen: a canvas with the place the system's rectangle goes and the
// no-signal picture over it.
Canvas& BuildCanvas(GameObject& parent, Display& display, Vector2 size) {
    GameObject* canvasObject = parent.CreateChild<RectTransform>("Canvas");
    auto& canvas = canvasObject->AddComponent<Canvas>();
    canvas.rectTransform().SetSizeDelta(size);
    GameObject* screen = canvasObject->CreateChild<RectTransform>("Screen");
    RectTransform::Of(*screen)->Stretch();
    display.screenCanvas = RectTransform::Of(*screen);

    // A later sibling is drawn on top, so this has to be created after Screen to cover it.
    GameObject* noSignal = canvasObject->CreateChild<RectTransform>("No Signal");
    RectTransform::Of(*noSignal)->Stretch();
    noSignal->AddComponent<Image>().SetColor(Color(0.05f, 0.08f, 0.3f));
    GameObject* label = noSignal->CreateChild<RectTransform>("Label");
    RectTransform::Of(*label)->Stretch();
    auto& text = label->AddComponent<platform::Text>();
    text.SetText("No Signal");
    // The text grows with the canvas: a height of 480 gives a size of 60.
    text.SetFontSize(static_cast<int>(size.y / 8));
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(Color::white());
    text.SetRaycastTarget(false);
    label->AddComponent<frame::LocalizationText>();
    noSignal->SetActive(false);
    display.noSignal = noSignal;
    return canvas;
}

// Panel, zoom zone and broken look, shared by the kinds of screen.
Renderer& DressScreen(GameObject& go, Display& display, const Value& screen, const std::string& where) {
    Renderer& panel = ModelBuilder::RendererOf(go, ModelBuilder::String(screen, "part", "Panel", where), where);
    display.screen = &panel;
    auto broken = Material::Create("Standard");
    broken->name = "Broken Screen";
    auto it = screen.find("broken");
    broken->SetColor(it != screen.end() ? ModelBuilder::ColorOf(*it, where) : Color(0.08f, 0.08f, 0.09f));
    display.brokenScreenMaterial = broken;
    // Standing in front of a running screen offers the "Zoom" button, which fills the view with it.
    GameObject* zoom = go.CreateChild("Zoom");
    zoom->transform().SetLocalPosition(panel.transform().localPosition());
    auto& zone = zoom->AddComponent<BoxCollider>();
    zone.SetSize(ModelBuilder::Vec3(screen, "zoomZone", Vector3(1.4f, 1.8f, 2.0f), where));
    zone.SetIsTrigger(true);
    auto& offer = zoom->AddComponent<world::Interact>();
    offer.id = kZoomInteraction;
    Ref<Display> shown(&display);
    offer.onInteract.AddListener([shown] {
        if (shown) shown->ZoomIn();
    });
    // The zone starts switched off, so the offer cannot appear until trigger is made active.
    zoom->SetActive(false);
    display.trigger = zoom;
    return panel;
}

// Builds a drive and puts its starting files on it in the order listed. A file that does not fit
// throws, and the half-built model is freed with go, so no drive comes out with only some of its
// files.
std::unique_ptr<GameObject> DriveKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    auto& drive = AddItemPart<Storage>(*go, entry);
    drive.breakable = entry.Bool("breakable", false);
    drive.health = entry.Float("health", 100);
    drive.storageName = entry.String("storageName");
    if (const Value* files = entry.Find("files")) {
        if (!files->is_array()) throw DecodeError(entry.spawnId + ": 'files' is not a list");
        for (const Value& f : *files) {
            auto file = std::make_shared<software::File>(software::File::FromJson(f));
            if (!drive.AddFile(file)) throw DecodeError(entry.spawnId + ": '" + file->path + "' does not fit on the drive");
        }
    }
    return go;
}

std::unique_ptr<GameObject> MonitorKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    auto& monitor = AddItemPart<Monitor>(*go, entry);
    const std::string where = At(entry, "screen");
    const Value& screen = Section(entry, "screen");
    Renderer& panel = DressScreen(*go, monitor, screen, where);
    const Vector2 size = Pair(screen, "canvas", kDefaultCanvas, where);
    // The canvas covers the panel, a millimetre in front of it (the panel faces −Z).
    GameObject* point = go->CreateChild("Point");
    const Transform& p = panel.transform();
    // The offset is turned by the panel's rotation, so it runs along the panel's own axis even on
    // a tilted screen.
    point->transform().SetLocalPosition(p.localPosition() + p.localRotation() * Vector3(0, 0, -0.001f));
    point->transform().SetLocalRotation(p.localRotation());
    // One scale serves both axes and comes from the width alone. A panel 0.4 wide with a canvas of
    // 800 x 480 gives 0.0005, so the canvas stands 0.24 high; its proportions have to match the
    // panel's to cover it exactly.
    const float scale = p.localScale().x / size.x;
    point->transform().SetLocalScale(Vector3(scale, scale, scale));
    monitor.point = &point->transform();
    BuildCanvas(*point, monitor, size).SetRenderMode(RenderMode::WorldSpace);
    return go;
}

// The panel of a textured screen is touched: tagged for the pointer, with a collider of its size.
void MakeTouchable(Renderer& panel) {
    panel.gameObject().SetTag("Monitor");
    // A collider that is already there is kept. The size is in the panel's own units, before its
    // scale, so 1 by 1 spans a panel of unit size at any scale.
    if (!panel.GetComponent<BoxCollider>()) panel.gameObject().AddComponent<BoxCollider>().SetSize({1, 1, 0.002f});
}

// Unlike in MonitorKind, the canvas hangs from the root and is drawn through a camera, so it needs
// no scaling to the panel. The panel is handed over twice, as screen by DressScreen and as
// screenRenderer here.
std::unique_ptr<GameObject> TexturedMonitorKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    auto& monitor = AddItemPart<TexturedMonitor>(*go, entry);
    const std::string where = At(entry, "screen");
    const Value& screen = Section(entry, "screen");
    Renderer& panel = DressScreen(*go, monitor, screen, where);
    const Vector2 size = Pair(screen, "canvas", kDefaultCanvas, where);
    monitor.screenRenderer = &panel;
    monitor.screenMaterial = Material::Create("Unlit");
    monitor.screenMaterial->name = "Screen";
    // The picture size can differ from the canvas size: a width of 1600 alone, on the default
    // canvas, gives 1600 x 480.
    monitor.screenWidth = ModelBuilder::Int(screen, "width", static_cast<int>(size.x), where);
    monitor.screenHeight = ModelBuilder::Int(screen, "height", static_cast<int>(size.y), where);
    MakeTouchable(panel);
    BuildCanvas(*go, monitor, size).SetRenderMode(RenderMode::ScreenSpaceCamera);
    return go;
}

std::unique_ptr<GameObject> ProjectorKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    auto& projector = AddItemPart<Projector>(*go, entry);
    const std::string where = At(entry, "screen");
    const Value& screen = Section(entry, "screen");
    DressScreen(*go, projector, screen, where);
    const Vector2 size = Pair(screen, "canvas", kDefaultCanvas, where);
    projector.screenWidth = ModelBuilder::Int(screen, "width", static_cast<int>(size.x), where);
    projector.screenHeight = ModelBuilder::Int(screen, "height", static_cast<int>(size.y), where);
    // The test comes first because reading a missing key of a const object with [] is not allowed.
    // The result is a copy, since one of the two choices is a temporary.
    const Value lens = screen.contains("lens") ? screen["lens"] : Value::object();
    GameObject* lensObject = go->CreateChild("Lens");
    lensObject->transform().SetLocalPosition(ModelBuilder::Vec3(lens, "pos", Vector3(0), where));
    lensObject->transform().SetLocalRotation(ModelBuilder::Rotation(lens, "rot", where));
    auto& light = lensObject->AddComponent<LightProjector>();
    // Each fallback is the value the component already holds, so an entry without a lens keeps the
    // defaults of LightProjector.
    light.fieldOfView = ModelBuilder::Float(lens, "fov", light.fieldOfView, where);
    light.nearClipPlane = ModelBuilder::Float(lens, "near", light.nearClipPlane, where);
    light.farClipPlane = ModelBuilder::Float(lens, "far", light.farClipPlane, where);
    light.material = Material::Create("Additive");
    light.material->name = "Projection";
    projector.projector = &light;
    BuildCanvas(*go, projector, size).SetRenderMode(RenderMode::ScreenSpaceCamera);
    return go;
}

std::unique_ptr<GameObject> PrinterKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    // Here the item is a component of its own beside the device, as it is for ink, cameras and LED
    // displays. Drives and screens have one component for both, through AddItemPart.
    ApplyItemFields(go->AddComponent<world::Item>(), entry);
    auto& source = go->AddComponent<AudioSource>();
    source.SetSpatialBlend(1);
    auto& printer = go->AddComponent<Printer>();
    ApplyDeviceFields(printer, entry);
    const std::string where = At(entry, "printer");
    const Value& p = Section(entry, "printer");
    source.SetClip(SoundLibrary::Get(ModelBuilder::String(p, "sound", "Printer", where)));
    printer.source = &source;
    printer.refillSound = SoundLibrary::Get(ModelBuilder::String(p, "refill", "InkRefill", where));
    printer.paperInput = &ModelBuilder::Child(*go, ModelBuilder::String(p, "tray", "Tray Paper", where), where);
    printer.indicator = &ModelBuilder::Child(*go, ModelBuilder::String(p, "light", "Busy Light", where), where);
    GameObject* pivot = go->CreateChild("Pivot");
    pivot->transform().SetLocalPosition(ModelBuilder::Vec3(p, "pivot", Vector3(0), where));
    printer.pivot = &pivot->transform();
    printer.endPoint = ModelBuilder::Vec3(p, "endPoint", Vector3(0, 0, 0.25f), where);
    // A list in the entry replaces the default intervals as a whole, so [0.5, 1] gives two steps
    // and an empty list gives none.
    if (auto steps = p.find("steps"); steps != p.end()) {
        if (!steps->is_array()) throw DecodeError(where + ": 'steps' is a list of seconds");
        for (const Value& s : *steps) {
            if (!s.is_number()) throw DecodeError(where + ": 'steps' is a list of seconds");
            printer.printStepIntervals.push_back(s.get<float>());
        }
    } else {
        printer.printStepIntervals = {0.4f, 1.1f, 1.8f};
    }
    const std::string sheet = "Components/" + ModelBuilder::String(p, "sheet", "PrintedPaper", where);
    printer.paperTemplate = Resources::Load(sheet);
    // Testing here reports a wrong name together with its entry. The sheet's template therefore
    // has to be registered before a printer is built.
    if (!printer.paperTemplate) throw DecodeError(where + ": 'sheet' names '" + sheet + "', which is no template");
    printer.SetRemainingPaper(ModelBuilder::Int(p, "paper", 0, where));
    return go;
}

std::unique_ptr<GameObject> InkKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    ApplyItemFields(go->AddComponent<world::Item>(), entry);
    auto& ink = go->AddComponent<PrinterInk>();
    // Each letter switches on one ink, in any order, and a repeated letter changes nothing: "ck"
    // sets only c and k. A missing key sets all four, an empty string sets none, and a capital
    // letter throws.
    for (char c : entry.String("inks", "ymck")) {
        switch (c) {
            case 'y': ink.y = true; break;
            case 'm': ink.m = true; break;
            case 'c': ink.c = true; break;
            case 'k': ink.k = true; break;
            default: throw DecodeError(entry.spawnId + ": 'inks' holds only the letters y, m, c and k");
        }
    }
    return go;
}

std::unique_ptr<GameObject> CameraKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    ApplyItemFields(go->AddComponent<world::Item>(), entry);
    auto& device = go->AddComponent<CameraDevice>();
    ApplyDeviceFields(device, entry);
    const std::string where = At(entry, "camera");
    const Value& c = Section(entry, "camera");
    GameObject* lens = go->CreateChild("Lens");
    lens->transform().SetLocalPosition(ModelBuilder::Vec3(c, "pos", Vector3(0), where));
    lens->transform().SetLocalRotation(ModelBuilder::Rotation(c, "rot", where));
    auto& camera = lens->AddComponent<Camera>();
    camera.fieldOfView = ModelBuilder::Float(c, "fov", 60, where);
    camera.nearClipPlane = 0.05f;
    // It draws only when the camera app asks for a picture.
    camera.SetEnabled(false);
    device.cam = &camera;
    device.fps = ModelBuilder::Float(c, "fps", device.fps, where);
    return go;
}

std::unique_ptr<GameObject> LedDisplayKind(const CatalogueEntry& entry) {
    auto go = BuildModel(entry);
    ApplyItemFields(go->AddComponent<world::Item>(), entry);
    auto& display = go->AddComponent<LedDisplay>();
    ApplyDeviceFields(display, entry);
    const std::string where = At(entry, "display");
    const Value& d = Section(entry, "display");
    display.screen = &ModelBuilder::RendererOf(*go, ModelBuilder::String(d, "part", "Matrix", where), where);
    const std::string type = ModelBuilder::String(d, "type", "clock", where);
    if (type == "clock") display.type = LedDisplay::DisplayType::Clock;
    else if (type == "temperature") display.type = LedDisplay::DisplayType::Temperature;
    else if (type == "custom") display.type = LedDisplay::DisplayType::Custom;
    else throw DecodeError(where + ": 'type' is clock, temperature or custom");
    const Vector2 resolution = Pair(d, "resolution", Vector2(16, 8), where);
    // The range is tested before the numbers are cut to whole dots: 16.9 passes and becomes 16,
    // while 0.5 and 256.5 throw. Testing first also keeps the conversion to int within range.
    if (resolution.x < 1 || resolution.y < 1 || resolution.x > 256 || resolution.y > 256)
        throw DecodeError(where + ": 'resolution' is from 1 to 256 dots each way");
    display.targetResolution = {static_cast<int>(resolution.x), static_cast<int>(resolution.y)};
    display.refreshInterval = ModelBuilder::Float(d, "interval", display.refreshInterval, where);
    return go;
}

// Searches depth first, the root included, and returns the first match, or null when there is
// none.
GameObject* FindNamed(GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (const auto& child : root.children()) {
        if (GameObject* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// Adds a Led component when the model has a part named "Led" with a Renderer, and otherwise
// returns without an error, so hardware without a light can be passed as well. The component goes
// on the hardware's own object and only points at the light's renderer. Without a "led" key it
// keeps the animation it starts with.
void AddLights(Hardware& part, const CatalogueEntry& entry) {
    GameObject* light = FindNamed(part.gameObject(), "Led");
    if (!light || !light->GetComponent<Renderer>()) return;
    auto& led = part.gameObject().AddComponent<Led>();
    led.lightRenderer = light->GetComponent<Renderer>();
    if (const Value* animation = entry.Find("led")) {
        try {
            led.animations = Led::LedAnimation::FromJson(*animation).points;
        } catch (const DecodeError& e) {
            // The error is thrown again with the spawnId in front, as FromJson is given only the
            // animation and not the entry.
            throw DecodeError(entry.spawnId + " led: " + e.what());
        }
    }
}

// The strings are the kind names the builders are registered under, so renaming one cuts off the
// catalogue entries that use it.
void RegisterDeviceKinds() {
    Catalogue::RegisterKind("drive", DriveKind);
    Catalogue::RegisterKind("monitor", MonitorKind);
    Catalogue::RegisterKind("texturedMonitor", TexturedMonitorKind);
    Catalogue::RegisterKind("projector", ProjectorKind);
    Catalogue::RegisterKind("printer", PrinterKind);
    Catalogue::RegisterKind("ink", InkKind);
    Catalogue::RegisterKind("camera", CameraKind);
    Catalogue::RegisterKind("ledDisplay", LedDisplayKind);
}

}  // namespace qx::content
