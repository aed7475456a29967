/*
 * Lays out the system information window as a column of rows, each a translated name beside an
 * empty value label. Info receives the addresses of the value labels for the processor,
 * temperature, memory and storage, but whole row objects for graphics. No listeners are attached,
 * so the window takes no input of its own.
 */
#include "component/software/Info.h"
#include "content/apps/AppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::Info;
using tool_window::Translated;

namespace {

constexpr int kGraphicsRows = 3;
constexpr float kNameWidth = 150;

// A row of a name and its value; the value's label.
Text& Field(const UiBuilder& ui, GameObject& parent, const char* name, GameObject** row = nullptr) {
    // The name is used twice, as the row's object name and as the visible label; the fixed label
    // width lines up the values of all rows.
    GameObject& line = ui.AddRow(parent, name);
    UiBuilder::SetSize(line, -1, ui.theme().metrics.rowHeight);
    line.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    Text& label = Translated(ui.AddLabel(line, name, TextRole::Muted));
    UiBuilder::SetSize(label.gameObject(), kNameWidth, -1);
    Text& value = ui.AddLabel(line, "", TextRole::Body);
    UiBuilder::SetFlexible(value.gameObject(), 1, 0);
    // Part descriptions are shown as written.
    value.SetSupportRichText(false);
    // The row is reported only to a caller that passes a pointer for it; the others need just the
    // returned label.
    if (row) *row = &line;
    return value;
}

component::software::App& BuildInfo(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    auto& info = parts.root->AddComponent<Info>();
    GameObject& body = *parts.content;
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(ui.theme().metrics.spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);

    info.cpuText = &Field(ui, body, "Processor");
    info.cpuTempText = &Field(ui, body, "Temperature");
    info.ramText = &Field(ui, body, "Memory");
    info.storageText = &Field(ui, body, "Storage");
    // The returned value label is dropped here and the row kept instead, which gives the component
    // the name and the value as one object. The rows enter gpuInfo from top to bottom, so index 0
    // is the uppermost.
    for (int i = 0; i < kGraphicsRows; ++i) {
        GameObject* row = nullptr;
        Field(ui, body, "Graphics", &row);
        info.gpuInfo.emplace_back(row);
    }
    return info;
}

}  // namespace

void RegisterInfoWindow() { AppWindows::RegisterBuilder("Info", BuildInfo); }

}  // namespace qx::content
