/*
 * Exercises toggles, sliders, input fields and dropdowns in a headless world, driving them with
 * simulated taps, drags, typing and key presses. Tests attach listeners that append to a log or a
 * counter, then compare both the widget's final state and the exact order of what it reported.
 * Set-up that would itself raise events is done before the listeners are attached, or the log is
 * cleared after it, so the expected lists hold only the step under test. Input field tests share
 * one rig, whose log the field's listeners write to by reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFixture.h"
#include "platform/window/Clipboard.h"

using namespace qx::platform;
using qx::test::UiWorld;

namespace {

// Builds a labelled 100 × 30 toggle with its image as target graphic, and joins the group last,
// once the toggle is complete. Callers place toggles 50 apart, so two of them do not overlap and a
// tap in the middle of one cannot land on the other: at y = 50 it spans 35 to 65, at y = 0 it
// spans -15 to 15.
Toggle& MakeToggle(Component& parent, const std::string& label, Vector2 position, ToggleGroup* group) {
    RectTransform& rt = UiWorld::Box(parent, label, {0.5f, 0.5f}, {100, 30}, position);
    auto& background = rt.gameObject().AddComponent<Image>();
    auto& toggle = rt.gameObject().AddComponent<Toggle>();
    toggle.SetTargetGraphic(&background);
    UiWorld::Label(rt.gameObject(), label);
    toggle.SetGroup(group);
    return toggle;
}

struct FieldRig {
    InputField* field;
    std::vector<std::string> log;  // "change:x", "end:x", "submit:x"
};

// Wires a single-image field with two stretched labels, one for the text and one for the
// placeholder. The three listeners keep a reference to the rig, so the rig must stay at the same
// address for as long as the field can raise an event. They share one log, which is what lets a
// test check the order between the different kinds of event.
InputField& MakeField(Component& parent, FieldRig& rig, Vector2 position = {0, 0}) {
    RectTransform& rt = UiWorld::Box(parent, "Field", {0.5f, 0.5f}, {200, 30}, position);
    rt.gameObject().AddComponent<Image>();
    auto& field = rt.gameObject().AddComponent<InputField>();
    Text& label = UiWorld::Label(rt.gameObject(), "");
    Text& placeholder = UiWorld::Label(rt.gameObject(), "Name...");
    field.SetTextComponent(&label);
    field.SetPlaceholder(&placeholder);
    field.onValueChanged.AddListener([&rig](const std::string& t) { rig.log.push_back("change:" + t); });
    field.onEndEdit.AddListener([&rig](const std::string& t) { rig.log.push_back("end:" + t); });
    field.onSubmit.AddListener([&rig](const std::string& t) { rig.log.push_back("submit:" + t); });
    rig.field = &field;
    return field;
}

// One field on a canvas of its own. The rig comes first: it outlives the world, whose teardown
// ends the edit.
struct FieldWorld {
    FieldRig rig;
    UiWorld world;
    // Members are initialised in the order they are declared: the canvas needs the world, and the
    // field needs both the canvas and the rig. Reordering these lines would use a member before it
    // exists.
    Canvas& canvas = world.MakeCanvas();
    InputField& field = MakeField(canvas, rig);
};

}  // namespace

TEST(Toggles, GroupKeepsOneOnAndReportsBothChanges) {
    // Handed to the taps below and printed if one of them fails; the ASSERT then stops the test,
    // as the later steps build on that tap.
    std::string error;
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    auto& group = canvas.gameObject().AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle(canvas, "A", {0, 50}, &group);
    Toggle& b = MakeToggle(canvas, "B", {0, 0}, &group);
    // Switched on before the listeners are attached, so the log starts empty.
    a.SetIsOn(true);
    std::vector<std::string> log;
    a.onValueChanged.AddListener([&](bool on) { log.push_back(std::string("A:") + (on ? "on" : "off")); });
    b.onValueChanged.AddListener([&](bool on) { log.push_back(std::string("B:") + (on ? "on" : "off")); });

    ASSERT_TRUE(UiDriver::Tap(b.gameObject(), &error)) << error;
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    // The order matters: the toggle that loses its place reports first, then the one that was
    // tapped.
    EXPECT_EQ(log, (std::vector<std::string>{"A:off", "B:on"}));

    // The last one on stays on when the group may not be empty, and nothing is reported.
    log.clear();
    ASSERT_TRUE(UiDriver::Tap(b.gameObject(), &error)) << error;
    EXPECT_TRUE(b.isOn());
    EXPECT_TRUE(log.empty());

    group.allowSwitchOff = true;
    ASSERT_TRUE(UiDriver::Tap(b.gameObject(), &error)) << error;
    EXPECT_FALSE(b.isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"B:off"}));
}

TEST(Toggles, SettingWithoutNotifyRaisesNothingAnywhereInTheGroup) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    auto& group = canvas.gameObject().AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle(canvas, "A", {0, 50}, &group);
    Toggle& b = MakeToggle(canvas, "B", {0, 0}, &group);
    a.SetIsOn(true);
    int raised = 0;
    a.onValueChanged.AddListener([&](bool) { ++raised; });
    b.onValueChanged.AddListener([&](bool) { ++raised; });
    // The silence has to cover the whole group: turning on B still switches A off, yet neither
    // listener may run.
    b.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    EXPECT_EQ(raised, 0);
}

TEST(Sliders, ValuesAreClampedAndRoundedAndReportedOnlyWhenTheyChange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Covers a value in range, clamping at both ends, rounding (3.6 becomes 4), clamping with
    // whole numbers (11 becomes 10), a negative range (-7 becomes -5) and NaN, which ends at the
    // minimum instead of being stored.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},   {0, 1, false, -1, 0},   {0, 10, true, 3.6f, 4},
        {0, 10, true, 11, 10},       {-5, 5, false, -7, -5}, {0, 1, false, NAN, 0},
    };
    for (const Case& c : cases) {
        UiWorld world;
        Canvas& canvas = world.MakeCanvas();
        auto& slider = UiWorld::Box(canvas, "Slider", {0.5f, 0.5f}, {200, 20}).gameObject().AddComponent<Slider>();
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        // Starts every case from the minimum, whatever value the slider had before. The expected
        // count follows from that: a result equal to the minimum is no change and reports nothing,
        // any other result reports once.
        slider.SetValueWithoutNotify(c.min);
        std::vector<float> reported;
        slider.onValueChanged.AddListener([&](float v) { reported.push_back(v); });
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set;
        EXPECT_EQ(reported.size(), c.expected == c.min ? 0u : 1u) << c.set;
        // Compared after clamping and rounding: setting 11 again on a 0 to 10 slider gives 10
        // again, so the count must not grow.
        slider.SetValue(c.set);
        EXPECT_EQ(reported.size(), c.expected == c.min ? 0u : 1u) << "the same value again";
    }
}

TEST(Sliders, PressingAndDraggingFollowThePointer) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& rt = UiWorld::Box(canvas, "Slider", {0.5f, 0.5f}, {200, 20});
    rt.gameObject().AddComponent<Image>();
    auto& slider = rt.gameObject().AddComponent<Slider>();
    RectTransform& fillArea = UiWorld::Box(rt, "Fill Area", {0.5f, 0.5f}, {0, 0});
    // Filling the whole slider makes the fill's width a share of the full 200 px.
    fillArea.Stretch();
    RectTransform& fill = UiWorld::Box(fillArea, "Fill", {0, 0}, {0, 0});
    slider.SetFillRect(&fill);
    slider.SetMaxValue(100);

    // Pressing at the middle jumps there; dragging 50 px right adds a quarter.
    ASSERT_TRUE(UiDriver::Drag(rt.gameObject(), {50, 0}));
    // The slider is 200 px wide and runs from 0 to 100: the middle gives 50, and 50 px more add 50
    // / 200 of the range, so 75. The fill then covers 0.75 × 200 = 150 px.
    EXPECT_NEAR(slider.value(), 75, 1e-3f);
    EXPECT_NEAR(fill.rect().width, 150, 1e-3f);
    // Beyond the end it stays at the end.
    ASSERT_TRUE(UiDriver::Drag(rt.gameObject(), {400, 0}));
    // Unclamped, 400 px from the middle would give 50 + 200 = 250.
    EXPECT_NEAR(slider.value(), 100, 1e-3f);
}

TEST(InputFields, TypingEditingAndEndingAnEdit) {
    std::string error;
    FieldWorld fw;
    FieldRig& rig = fw.rig;
    Canvas& canvas = fw.canvas;
    InputField& field = fw.field;
    // A second target well below the 30 px high field, so that tapping it takes the focus away.
    Button& elsewhere = UiWorld::MakeButton(canvas, "Elsewhere", {0, -200});
    Text* placeholder = dynamic_cast<Text*>(field.placeholder());
    EXPECT_TRUE(placeholder->enabled());

    ASSERT_TRUE(UiDriver::Tap(field.gameObject(), &error)) << error;
    EXPECT_TRUE(field.isFocused());
    // With | for the caret: "ab|", Left gives "a|b", X gives "aX|b", Backspace takes the X back to
    // "a|b", and Delete removes the b after the caret, leaving "a|".
    UiDriver::Type(field, "ab");
    UiDriver::PressKey(KeyCode::Left);
    UiDriver::Type(field, "X");
    UiDriver::PressKey(KeyCode::Backspace);
    UiDriver::PressKey(KeyCode::Delete);
    EXPECT_EQ(field.text(), "a");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(field.textComponent()->text(), "a");

    // Tapping something else ends the edit, not cancelled.
    ASSERT_TRUE(UiDriver::Tap(elsewhere.gameObject(), &error)) << error;
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(field.wasCanceled());
    // One entry for each character typed or erased; Left only moves the caret and logs nothing.
    // Losing the focus ends the edit without a submit.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"change:a", "change:ab", "change:aXb", "change:ab", "change:a", "end:a"}));
}

TEST(InputFields, EnterSubmitsAndEndsASingleLineEditButTypesALineFeedInAMultiLineOne) {
    FieldWorld fw;
    FieldRig& rig = fw.rig;
    InputField& field = fw.field;
    // No tap is needed first: typing through the driver starts the edit, with the caret at the end
    // of the text.
    UiDriver::Type(field, "ok");
    UiDriver::PressKey(KeyCode::Enter);
    EXPECT_FALSE(field.isFocused());
    // Submit comes before end, and both carry the final text.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"change:o", "change:ok", "submit:ok", "end:ok"}));

    rig.log.clear();
    field.SetLineType(InputField::LineType::MultiLineNewline);
    // The previous edit is over, so this begins a new one, and the "!" lands after the "ok"
    // already there.
    UiDriver::Type(field, "!");
    UiDriver::PressKey(KeyCode::Enter);
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(field.text(), "ok!\n");
    // Neither a submit nor an end: in this line type Enter is just one more character, and the
    // edit goes on.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"change:ok!", "change:ok!\n"}));
}

TEST(InputFields, CancelPutsTheOldTextBackAsOneMoreChangeThenEndsTheEdit) {
    FieldWorld fw;
    FieldRig& rig = fw.rig;
    InputField& field = fw.field;
    field.SetText("old");
    // Drops whatever setting the text logged, so that the list below holds the edit alone.
    rig.log.clear();
    UiDriver::Type(field, "er");
    EXPECT_TRUE(UiDriver::PressKey(KeyCode::Escape));  // the field used it: the game does not see it
    EXPECT_EQ(field.text(), "old");
    EXPECT_TRUE(field.wasCanceled());
    EXPECT_FALSE(field.isFocused());
    // Listeners that follow the changes see the old text come back before the edit ends, so they
    // need no special handling of a cancel. Nothing is submitted.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"change:olde", "change:older", "change:old", "end:old"}));
}

// Shift held while the caret moves selects; what is typed then takes the selection's place, in
// one change, and still keeps to the character limit.
TEST(InputFields, ShiftSelectsAndTypingOrErasingReplacesTheSelection) {
    FieldWorld fw;
    FieldRig& rig = fw.rig;
    InputField& field = fw.field;
    UiDriver::Type(field, "hello world");
    // The driver's second argument holds Shift, the third Ctrl. The text has 11 characters: the
    // anchor stays at 11 while five steps left take the caret to 6, selecting "world".
    for (int i = 0; i < 5; ++i) UiDriver::PressKey(KeyCode::Left, true);
    EXPECT_TRUE(field.HasSelectedText());
    EXPECT_EQ(field.selectionAnchor(), 11u);
    EXPECT_EQ(field.caretPosition(), 6u);
    rig.log.clear();
    UiDriver::Type(field, "you");
    EXPECT_EQ(field.text(), "hello you");
    EXPECT_FALSE(field.HasSelectedText());
    // The first letter replaces "world" in one step; there is no entry for "hello " in between.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"change:hello y", "change:hello yo", "change:hello you"}));

    // Without Shift, a selection collapses to its edge; Ctrl+A selects everything, Backspace
    // takes it away.
    UiDriver::PressKey(KeyCode::Home, true);
    // Shift+Home selected from 9 back to 0. Right goes to the selection's right edge, 9, and not
    // to one step after the caret, which would be 1.
    UiDriver::PressKey(KeyCode::Right);
    EXPECT_EQ(field.caretPosition(), 9u);
    EXPECT_FALSE(field.HasSelectedText());
    UiDriver::PressKey(KeyCode::A, false, true);
    rig.log.clear();
    UiDriver::PressKey(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(rig.log, (std::vector<std::string>{"change:"}));

    // Ctrl moves by words: to the start of this or the previous one, to the end of this or the next.
    UiDriver::Type(field, "one two  three");
    // The words start at 0, 4 and 9 and the text is 14 long. Ctrl+Left goes from 14 to 9; with
    // Shift as well it goes on to 4 and leaves the anchor at 9. From Home, Ctrl+Right stops at 3,
    // the end of "one".
    UiDriver::PressKey(KeyCode::Left, false, true);
    EXPECT_EQ(field.caretPosition(), 9u);
    UiDriver::PressKey(KeyCode::Left, true, true);
    EXPECT_EQ(field.caretPosition(), 4u);
    EXPECT_EQ(field.selectionAnchor(), 9u);
    UiDriver::PressKey(KeyCode::Home);
    UiDriver::PressKey(KeyCode::Right, false, true);
    EXPECT_EQ(field.caretPosition(), 3u);
    field.SetContentType(InputField::ContentType::Password);
    // Stopping at the word ends would give away where the spaces are, so a password counts as a
    // single word and the caret goes from 3 straight to the end.
    UiDriver::PressKey(KeyCode::Right, false, true);
    EXPECT_EQ(field.caretPosition(), 14u) << "a hidden text shows no words";
    field.SetContentType(InputField::ContentType::Standard);
    // Empties the field, so that the limit set next is filled by "abcde" alone.
    UiDriver::PressKey(KeyCode::A, false, true);
    UiDriver::PressKey(KeyCode::Delete);

    field.SetCharacterLimit(5);
    UiDriver::Type(field, "abcde");
    UiDriver::PressKey(KeyCode::Left);
    UiDriver::PressKey(KeyCode::Left, true);
    UiDriver::PressKey(KeyCode::Left, true);
    // The caret stands at 2 and the anchor at 4, so "cd" is selected. X replaces it, giving
    // "abXe"; Y fits as the fifth character; Z would be the sixth and is refused. Checking the
    // limit before removing the selection would refuse X too.
    UiDriver::Type(field, "XYZ");
    EXPECT_EQ(field.text(), "abXYe") << "the selected two make room for two";
}

// Without a window the clipboard is the process's own, so this runs headless.
TEST(InputFields, CopyCutAndPasteGoThroughTheClipboardButAPasswordNeverDoes) {
    FieldWorld fw;
    InputField& field = fw.field;
    UiDriver::Type(field, "one two");
    UiDriver::PressKey(KeyCode::Left, true, true);
    UiDriver::PressKey(KeyCode::C, false, true);
    EXPECT_EQ(Clipboard::GetText(), "two");
    // Home also drops the selection, so the paste goes in front of the text instead of over "two".
    UiDriver::PressKey(KeyCode::Home);
    UiDriver::PressKey(KeyCode::V, false, true);
    EXPECT_EQ(field.text(), "twoone two");
    UiDriver::PressKey(KeyCode::A, false, true);
    UiDriver::PressKey(KeyCode::X, false, true);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(Clipboard::GetText(), "twoone two");

    // Pasted like typed: a single line drops the line feeds, a number field keeps its digits.
    Clipboard::SetText("1\n2a3");
    UiDriver::PressKey(KeyCode::V, false, true);
    EXPECT_EQ(field.text(), "12a3");
    // The field still holds "12a3" here, which is why everything is selected before the paste: the
    // new text replaces it.
    field.SetContentType(InputField::ContentType::IntegerNumber);
    UiDriver::PressKey(KeyCode::A, false, true);
    Clipboard::SetText("-4x5");
    UiDriver::PressKey(KeyCode::V, false, true);
    // The filter works character by character: a leading minus and the digits stay, the x goes,
    // and the rest of the paste is kept.
    EXPECT_EQ(field.text(), "-45");

    field.SetContentType(InputField::ContentType::Password);
    field.SetText("secret");
    UiDriver::PressKey(KeyCode::A, false, true);
    UiDriver::PressKey(KeyCode::C, false, true);
    UiDriver::PressKey(KeyCode::X, false, true);
    // The clipboard still holds the text set for the previous paste, so neither copy nor cut wrote
    // to it. The refused cut must not erase anything either.
    EXPECT_EQ(Clipboard::GetText(), "-4x5");
    EXPECT_EQ(field.text(), "secret");
}

TEST(InputFields, ContentTypesAndTheCharacterLimitKeepTheText) {
    // What is typed, what the field then stores, and what its label shows; the last two differ for
    // hidden types. A limit of 0 means no limit.
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* text;
        const char* shown;
    };
    using CT = InputField::ContentType;
    // Refused characters are skipped and typing goes on after them. Lengths count characters, not
    // bytes: a two-byte UTF-8 sequence shows as one star, and a limit of 2 lets two such sequences
    // through, four bytes in all. Names get their capitals corrected and a doubled space reduced
    // to one.
    const Case cases[] = {
        {CT::Standard, 0, "a<b>c", "a<b>c", "a<b>c"},
        {CT::IntegerNumber, 0, "-1-2a3", "-123", "-123"},
        {CT::DecimalNumber, 0, "3.1.4", "3.14", "3.14"},
        {CT::Alphanumeric, 0, "a b_c9", "abc9", "abc9"},
        {CT::Name, 0, "jOHN  smith", "John Smith", "John Smith"},
        {CT::EmailAddress, 0, "a@b@c.d", "a@bc.d", "a@bc.d"},
        {CT::Password, 0, "s3cr\xC3\xA9t", "s3cr\xC3\xA9t", "******"},
        {CT::Pin, 0, "12a34", "1234", "****"},
        {CT::Standard, 3, "abcdef", "abc", "abc"},
        {CT::Standard, 2, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // A new field for each case, so no text, type or limit carries over.
        FieldWorld fw;
        InputField& field = fw.field;
        field.SetContentType(c.type);
        field.SetCharacterLimit(c.limit);
        UiDriver::Type(field, c.typed);
        EXPECT_EQ(field.text(), c.text) << c.typed;
        EXPECT_EQ(field.textComponent()->text(), c.shown) << c.typed;
    }
}

TEST(Dropdowns, ChoosingAnOptionFromTheOpenList) {
    std::string error;
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& rt = UiWorld::Box(canvas, "Dropdown", {0.5f, 0.5f}, {160, 30});
    rt.gameObject().AddComponent<Image>();
    auto& dropdown = rt.gameObject().AddComponent<Dropdown>();
    dropdown.SetCaptionText(&UiWorld::Label(rt.gameObject(), ""));
    dropdown.AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    std::vector<int> chosen;
    dropdown.onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    // Adding options is enough to show the first one; nobody has chosen yet.
    EXPECT_EQ(dropdown.captionText()->text(), "Low");

    ASSERT_TRUE(UiDriver::Tap(dropdown.gameObject(), &error)) << error;
    ASSERT_TRUE(dropdown.isExpanded());
    // Looked up only after the tap has opened the list, because its entries are searched for among
    // the overlay canvases.
    auto canvases = UiDriver::OverlayCanvases();
    GameObject* high = UiDriver::FindClickable(canvases, "High");
    ASSERT_NE(high, nullptr);
    ASSERT_TRUE(UiDriver::Tap(*high, &error)) << error;
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(dropdown.captionText()->text(), "High");
    // Options are reported by index from 0, so "High" is 2, and one tap makes one report.
    EXPECT_EQ(chosen, std::vector<int>{2});

    // A tap beside the open list closes it without a choice.
    ASSERT_TRUE(UiDriver::Tap(dropdown.gameObject(), &error)) << error;
    world.Frame();
    // Anchored at {0, 0} and moved by (20, 20), so the box lies at the very point pressed and
    // released below.
    RectTransform& beside = UiWorld::Box(canvas, "Beside", {0, 0}, {10, 10}, {20, 20});
    beside.gameObject().AddComponent<Image>();
    world.events().SimulatePress(canvas, Vector3(20, 20, 0));
    world.events().SimulateRelease(canvas, Vector3(20, 20, 0));
    EXPECT_FALSE(dropdown.isExpanded());
    // Still the single entry from the first choice: closing adds none.
    EXPECT_EQ(chosen, std::vector<int>{2});
}
