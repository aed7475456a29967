/*
 * Lays out the Benchmark app's window: a round dial for the total above one bar per category. The
 * builder puts the Benchmark component on the window and gives it pointers to the dial, the bars
 * and their texts; it computes no result itself, and the widgets start at zero or empty. The
 * category rows fill two parallel lists on the component, so the order of the rows is part of the
 * contract with it.
 */
#include "component/software/Benchmark.h"
#include "content/apps/AppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "content/ui/UiSprites.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::Benchmark;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr float kDialSize = 150;
constexpr float kLabelWidth = 110;

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A slider that only shows a value: no handle, no presses.
Slider& AddBar(const UiBuilder& ui, GameObject& parent, float max) {
    // Runs from 0 to max and starts at 0, so the bar is empty until a result is set.
    Slider& bar = ui.AddSlider(parent, 0, max, 0);
    bar.SetInteractable(false);
    // Found by the name the slider's builder gives it; if there is no such child, the bar is left
    // as it is.
    if (GameObject* handle = bar.gameObject().Find("Handle Slide Area")) handle->SetActive(false);
    return bar;
}

component::software::App& BuildBenchmark(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    const UiPalette& c = ui.theme().colors;
    auto& benchmark = parts.root->AddComponent<Benchmark>();
    benchmark.button_close = parts.close;

    GameObject& body = *parts.content;
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(m.spacing);
    column.SetChildControlSize(true, true);
    // Rows are stretched across the width but not in height, so the dial and the bars keep the
    // heights set for them.
    column.SetChildForceExpand(true, false);

    // The total: a ring that fills, the number in its middle.
    GameObject& dialRow = ui.AddRow(body, "Total");
    UiBuilder::SetSize(dialRow, -1, kDialSize + m.padding);
    dialRow.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    // With size control off, the row only centres the dial, which keeps the 150 × 150 set on its
    // own transform.
    dialRow.GetComponent<HorizontalLayoutGroup>()->SetChildControlSize(false, false);
    GameObject& dial = Child(dialRow, "Dial");
    Rt(dial).SetSizeDelta({kDialSize, kDialSize});
    // The ring is made of three discs stacked in child order: this one is the empty track, the
    // next is the part that fills, and the last covers the middle.
    Image& ring = dial.AddComponent<Image>();
    ring.SetSprite(UiSprites::Circle());
    ring.SetColor(c.field);
    ring.SetRaycastTarget(false);
    GameObject& fill = Child(dial, "Fill");
    Rt(fill).Stretch();
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.SetSprite(UiSprites::Circle());
    // The fill amount works on the Filled type only. It runs from 0 to 1 around the circle, so
    // 0.25 would show a quarter of the ring.
    fillImage.SetType(Image::Type::Filled);
    fillImage.SetFillMethod(Image::FillMethod::Radial360);
    fillImage.SetFillAmount(0);
    fillImage.SetColor(c.accent);
    fillImage.SetRaycastTarget(false);
    GameObject& inner = Child(dial, "Inner");
    // The inset of 14 is the visible thickness of the ring; the cover is 150 - 28 = 122 across. It
    // has the panel's colour, so it looks like a hole.
    Rt(inner).Stretch(14);
    Image& innerImage = inner.AddComponent<Image>();
    innerImage.SetSprite(UiSprites::Circle());
    innerImage.SetColor(c.panel);
    innerImage.SetRaycastTarget(false);
    // A child of the cover, so the number is drawn on top of it.
    Text& total = ui.AddLabel(inner, "0", TextRole::Title);
    Rt(total.gameObject()).Stretch();
    total.SetAlignment(TextAnchor::MiddleCenter);
    benchmark.mark = &fillImage;
    benchmark.text_mark = &total;

    // The order fixes the indices in marks and text_marks: 0 is the processor, 3 the drives.
    // Reordering or inserting a category shifts the results to other rows. The texts also serve as
    // row names and translation keys.
    static constexpr const char* kCategories[] = {"Processor", "Graphics", "Memory", "Drives"};
    for (const char* category : kCategories) {
        GameObject& row = ui.AddRow(body, category);
        UiBuilder::SetSize(row, -1, m.rowHeight);
        row.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
        Text& name = Translated(ui.AddLabel(row, category, TextRole::Body));
        UiBuilder::SetSize(name.gameObject(), kLabelWidth, -1);
        // The range begins at kStartRange, a constant of the component, so that bar and component
        // agree on the initial scale.
        Slider& bar = AddBar(ui, row, Benchmark::kStartRange);
        Text& value = ui.AddLabel(row, "", TextRole::Body);
        // 110 × 0.6 = 66 wide. A fixed width for the name and the value makes the bars of all rows
        // begin and end in line.
        UiBuilder::SetSize(value.gameObject(), kLabelWidth * 0.6f, -1);
        value.SetAlignment(TextAnchor::MiddleRight);
        // Both lists grow together, so one index names the bar and the text of the same row.
        benchmark.marks.emplace_back(&bar);
        benchmark.text_marks.emplace_back(&value);
    }
    return benchmark;
}

}  // namespace

// Must run before the window is first built, otherwise the app gets a plain App and an empty
// window.
void RegisterBenchmarkWindow() { AppWindows::RegisterBuilder("Benchmark", BuildBenchmark); }

}  // namespace qx::content
