/*
 * Turns the app catalogue into window templates. Register reads the entries and registers a
 * factory for each available one; when a template is used, the factory calls Build, which makes
 * the window frame and title bar, lets the app's own builder fill the content, and then copies the
 * entry's data onto the resulting App. The builders and the entries live in function statics
 * shared by the whole program. Builders are looked up by name at build time, so a builder has to
 * be registered before its window is made but not before Register runs.
 */
#include "content/apps/AppWindows.h"

#include <map>
#include <nlohmann/json.hpp>

#include "component/software/App.h"
#include "content/os/SystemSprites.h"
#include "content/ui/UiBuilder.h"
#include "frame/LocalizationText.h"
#include "platform/codec/DecodeError.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::App;

namespace {

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A static inside a function is created on first use, so builders can be registered from other
// files without depending on the order of static initialisation.
std::map<std::string, AppBuilder>& Builders() {
    static std::map<std::string, AppBuilder> builders;
    return builders;
}

std::vector<AppEntry>& EntryList() {
    static std::vector<AppEntry> entries;
    return entries;
}

Color ReadColor(const nlohmann::json& value, Color fallback) {
    // Needs three numbers or more, otherwise the fallback stands. Further elements must be numbers
    // too but are ignored: [0.2, 0.5, 0.9, 0.4] still gives alpha 1.
    if (!value.is_array() || value.size() < 3) return fallback;
    for (const auto& c : value) {
        if (!c.is_number()) return fallback;
    }
    return Color(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1);
}

AppEntry ReadEntry(const nlohmann::json& json) {
    // The key is tested before it is read, because operator[] on a const json object requires the
    // key to exist.
    if (!json.is_object() || !json.contains("appName") || !json["appName"].is_string()) {
        throw DecodeError("an app needs a name");
    }
    AppEntry e;
    e.appName = json["appName"].get<std::string>();
    // value() uses its default only for an absent key. A value of the wrong type throws, and
    // Register catches that.
    e.title = json.value("title", e.appName);
    e.fileName = json.value("fileName", std::string());
    e.size = json.value("size", 0);
    e.glyph = json.value("glyph", std::string("apps"));
    e.available = json.value("available", true);
    e.color = ReadColor(json.value("color", nlohmann::json()), e.color);
    // An absent or malformed size is no error; the entry keeps its default window.
    if (auto w = json.value("window", nlohmann::json()); w.is_array() && w.size() == 2 && w[0].is_number() && w[1].is_number()) {
        e.window = Vector2(w[0].get<float>(), w[1].get<float>());
    }
    return e;
}

}  // namespace

// A second registration under the same name replaces the first.
void AppWindows::RegisterBuilder(const std::string& appName, AppBuilder builder) { Builders()[appName] = std::move(builder); }

const std::vector<AppEntry>& AppWindows::Entries() { return EntryList(); }

std::unique_ptr<GameObject> AppWindows::Build(const AppEntry& entry) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto root = GameObject::Make<RectTransform>(entry.appName);
    root->SetLayer(Layers::kUI);
    Rt(*root).Place({0.5f, 0.5f}, entry.window);

    UiWindow window = ui.AddWindow(*root, entry.title, entry.window, false);
    Rt(*window.root).Stretch();
    window.title->gameObject().AddComponent<frame::LocalizationText>().text = window.title;
    GameObject& bar = *window.title->gameObject().parent();

    AppWindowParts parts;
    parts.root = root.get();
    parts.content = window.content;
    parts.title = window.title;
    // Both title bar buttons are squares, slightly lower than the bar itself.
    const float buttonSize = m.titleBarHeight - m.spacing;
    Button& maximize = ui.AddIconButton(bar, UiIcon::Menu, ButtonRole::Flat);
    UiBuilder::SetSize(maximize.gameObject(), buttonSize, buttonSize);
    parts.maximize = &maximize;
    // Takes the last image below the button, inactive ones included, which is the icon and not the
    // button's background. This relies on AddIconButton placing the icon last. The Menu icon it
    // was created with is replaced on the next line.
    parts.maximizeImage = maximize.gameObject().GetComponentsInChildren<Image>(true).back();
    parts.maximizeImage->SetSprite(SystemSprites::Maximize());
    Button& close = ui.AddButton(bar, "X", ButtonRole::Flat);
    LayoutElement& closeSize = UiBuilder::SetSize(close.gameObject(), buttonSize, buttonSize);
    // The minimum keeps the button square when a long title competes for the width of the bar.
    closeSize.SetMinWidth(buttonSize);
    closeSize.SetMinHeight(buttonSize);
    Selectable::ColorBlock shades = ui.theme().Shades(ui.theme().colors.danger);
    // Clear while idle, so the danger shades appear only when the button is pointed at or pressed.
    shades.normalColor = Color(0, 0, 0, 0);
    close.colors = shades;
    close.SetTargetGraphic(close.targetGraphic());
    parts.close = &close;

    auto builder = Builders().find(entry.appName);
    App* app = nullptr;
    // An empty function counts as no builder, since calling one would throw.
    if (builder != Builders().end() && builder->second) {
        app = &builder->second(entry, parts);
    } else {
        app = &root->AddComponent<App>();
    }
    // Written after the builder has run, so the entry's data wins over values a builder may have
    // set in these fields.
    app->appName = entry.appName;
    app->fileName = entry.fileName;
    app->size = entry.size;
    const SystemSprites::Glyph glyph = SystemSprites::GlyphNamed(entry.glyph);
    app->icon = SystemSprites::AppIcon(glyph, entry.color);
    // An app that opens no kind of file has no file icon.
    app->fileIcon = entry.fileName.empty() ? nullptr : SystemSprites::FileIcon(glyph, entry.color);
    app->maximizeSprite = SystemSprites::Maximize();
    app->normalSprite = SystemSprites::Restore();
    app->windowState = parts.maximizeImage;

    // Made from the final App, whichever branch supplied it. Both listeners test the handle, so a
    // late click on a closed window is harmless.
    Ref<App> self(app);
    close.onClick.AddListener([self] {
        if (self) self->Close();
    });
    maximize.onClick.AddListener([self] {
        if (self) self->Maximize();
    });
    return root;
}

void AppWindows::Register() {
    // Cleared before loading, so a repeated call does not double the entries and a missing file
    // leaves the list empty.
    EntryList().clear();
    const std::optional<std::string> text = Resources::LoadText("apps.json");
    if (!text) {
        Log::Error("assets/apps.json is missing: the computers have no apps");
        return;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(*text);
        // The first bad entry ends the reading. Entries before it stay in the list, but the return
        // below skips registration, so no template comes from a broken catalogue.
        for (const auto& item : json.at("apps")) EntryList().push_back(ReadEntry(item));
    } catch (const std::exception& e) {
        Log::Error(std::string("assets/apps.json: ") + e.what());
        return;
    }
    for (const AppEntry& entry : EntryList()) {
        if (!entry.available) continue;
        // The factory captures a copy of the entry, so it stays valid when the list is cleared and
        // read again.
        Resources::Register(kFolder + entry.appName, [entry] { return Build(entry); });
    }
}

}  // namespace qx::content
