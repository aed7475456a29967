/*
 * Tests the helpers that read and operate a UI as a user would: listing visible text, finding
 * elements by text or path, tapping and typing. Most of the lookups take a list of canvases,
 * obtained from OverlayCanvases. The scenes include decoys such as hidden, faded, covered or
 * disabled elements, and the helpers have to skip these or explain why they cannot act on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFixture.h"

using namespace qx::platform;
using qx::test::UiWorld;

TEST(UiDriver, ScreenReadsTopToBottomThenLeftToRightOneLinePerLine) {
    UiWorld world;
    Canvas& low = world.MakeCanvas("Low", 0);
    Canvas& high = world.MakeCanvas("High", 1);
    // Made out of order, on two canvases.
    UiWorld::Label(UiWorld::Box(low, "R", {0.5f, 0.5f}, {100, 20}, {100, 0}).gameObject(), "right");
    // Lies on the higher canvas while its neighbour on the row lies on the lower one, so the
    // reading order must come from position and not from the canvas. The tags must be gone from
    // the result.
    UiWorld::Label(UiWorld::Box(high, "L", {0.5f, 0.5f}, {100, 20}, {-100, 0}).gameObject(), "<b>left</b>");
    // The empty line between the two is left out of the result.
    UiWorld::Label(UiWorld::Box(low, "T", {0.5f, 0.5f}, {300, 60}, {0, 200}).gameObject(), "title\n\nsecond line");
    UiWorld::Label(UiWorld::Box(low, "Hidden", {0.5f, 0.5f}, {100, 20}, {0, -100}).gameObject(), "hidden").gameObject().SetActive(false);
    RectTransform& faded = UiWorld::Box(low, "Faded", {0.5f, 0.5f}, {100, 20}, {0, -150});
    // Still active, but with no alpha left it cannot be read, so its label is skipped like the
    // hidden one.
    faded.gameObject().AddComponent<CanvasGroup>().SetAlpha(0);
    UiWorld::Label(faded.gameObject(), "faded");
    UiWorld::Label(UiWorld::Box(low, "Off", {0.5f, 0.5f}, {100, 20}, {0, -2000}).gameObject(), "off screen");
    // A short label beside a taller box on one row reads left first, though its top is lower.
    UiWorld::Label(UiWorld::Box(low, "Short", {0.5f, 0.5f}, {100, 20}, {-100, -300}).gameObject(), "name:");
    // Both boxes are centred at y -300, with tops at -290 and -270. Sorting by top edge alone
    // would put "tall" first.
    UiWorld::Label(UiWorld::Box(low, "Tall", {0.5f, 0.5f}, {100, 60}, {100, -300}).gameObject(), "tall");

    EXPECT_EQ(UiDriver::ScreenLines(UiDriver::OverlayCanvases()),
              (std::vector<std::string>{"title", "second line", "left", "right", "name:", "tall"}));
}

TEST(UiDriver, FindsTheNthClickableByItsTextAndPathsFromTheSceneRoot) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas("Menu");
    Button& first = UiWorld::MakeButton(canvas, "Open", {0, 100});
    Button& second = UiWorld::MakeButton(canvas, "Open", {0, 0});
    Button& disabled = UiWorld::MakeButton(canvas, "Open", {0, -100});
    disabled.SetInteractable(false);
    // The highest "Open" of all, but plain text: if it were counted as clickable, it would take
    // number 1 below.
    UiWorld::Label(UiWorld::Box(canvas, "Caption", {0.5f, 0.5f}, {100, 20}, {0, 300}).gameObject(), "Open");
    auto canvases = UiDriver::OverlayCanvases();

    EXPECT_EQ(UiDriver::FindClickable(canvases, "Open", 1), &first.gameObject());
    EXPECT_EQ(UiDriver::FindClickable(canvases, "Open", 2), &second.gameObject());
    // Numbers start at 1. The third button is not interactable, so it is not counted and the
    // search ends after two.
    EXPECT_EQ(UiDriver::FindClickable(canvases, "Open", 3), nullptr);
    EXPECT_EQ(UiDriver::FindClickable(canvases, "Close"), nullptr);
    // Three siblings share this path, and the first of them is returned. A path starts with the
    // name of the root object, here the canvas.
    EXPECT_EQ(UiDriver::FindByPath("Menu/Open"), &first.gameObject());
    EXPECT_EQ(UiDriver::FindByPath("Menu/Open/Text"), &first.transform().GetChild(0)->gameObject());
    EXPECT_EQ(UiDriver::FindByPath("Menu/Nothing"), nullptr);
}

TEST(UiDriver, ATapOnACoveredElementSaysWhatCoversIt) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    Button& button = UiWorld::MakeButton(canvas, "OK", {0, 0});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Canvas& modal = world.MakeCanvas("Modal", 10);
    // Larger than the 1280 by 720 screen, so no part of the button remains reachable.
    UiWorld::Box(modal, "Dim", {0.5f, 0.5f}, {2000, 2000}).gameObject().AddComponent<Image>();

    std::string error;
    // The tap is refused before any click is delivered, and the message names both the target and
    // the object on top.
    EXPECT_FALSE(UiDriver::Tap(button.gameObject(), &error));
    EXPECT_EQ(error, "OK is covered by Dim");
    EXPECT_EQ(clicks, 0);
    // Deactivating the canvas removes its cover from hit testing, so the same call now succeeds.
    modal.gameObject().SetActive(false);
    EXPECT_TRUE(UiDriver::Tap(button.gameObject(), &error));
    EXPECT_EQ(clicks, 1);
}

TEST(UiDriver, TypesIntoTheFocusedFieldOrTheFirstOneShowing) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    InputField* fields[2];
    for (int i = 0; i < 2; ++i) {
        // Field 0 is placed above field 1, so it is first both by position and by creation.
        RectTransform& rt = UiWorld::Box(canvas, "Field", {0.5f, 0.5f}, {200, 30}, {0, i == 0 ? 50.0f : -50.0f});
        rt.gameObject().AddComponent<Image>();
        fields[i] = &rt.gameObject().AddComponent<InputField>();
        fields[i]->SetTextComponent(&UiWorld::Label(rt.gameObject(), ""));
        fields[i]->SetPlaceholder(&UiWorld::Label(rt.gameObject(), i == 0 ? "Name" : "Password"));
    }
    auto canvases = UiDriver::OverlayCanvases();
    // Nothing has focus yet, so the fallback to the first field applies.
    EXPECT_EQ(UiDriver::FocusedOrFirstField(canvases), fields[0]);
    // The field is still empty, so it is recognised by its placeholder. Once it holds text, the
    // search further down finds it by that text.
    InputField* password = UiDriver::FindInputField(canvases, "Password");
    ASSERT_EQ(password, fields[1]);
    UiDriver::Focus(*password);
    EXPECT_EQ(UiDriver::FocusedOrFirstField(canvases), fields[1]);
    UiDriver::Type(*UiDriver::FocusedOrFirstField(canvases), "hunter2");
    EXPECT_EQ(fields[1]->text(), "hunter2");
    EXPECT_EQ(UiDriver::FindInputField(canvases, "hunter2"), fields[1]);
    // Typing went to the focused field alone; the one that would be the fallback is untouched.
    EXPECT_EQ(fields[0]->text(), "");
}
