/*
 * Drives a queueing message box, a yes/no dialog and a selectable list on a canvas built in code,
 * checking what a user would see after each step. Both dialogs use the same small animator to show
 * or hide their panel, so a test can read the panel's active state straight after a call. The list
 * makes its rows from a builder function, and its selection is changed by simulated taps as well
 * as by direct calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Animator.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFixture.h"
#include "ui/ConfirmationDialog.h"
#include "ui/ListView.h"
#include "ui/MessageBox.h"

using namespace qx::platform;
using namespace qx::ui;
using qx::test::UiWorld;

namespace {

// A box that is shown while the animator's "Open" is set.
Animator& OpenAnimator(GameObject& go, GameObject& panel) {
    // The animator sits on one object and switches another, so hiding the panel leaves the dialog
    // component active. Both transitions read the same flag in opposite senses, so that flag alone
    // decides the state.
    auto& animator = go.AddComponent<Animator>();
    animator.AddState("Closed").Hide(&panel);
    animator.AddState("Open").Show(&panel);
    animator.AddTransition("Closed", "Open").When("Open");
    animator.AddTransition("Open", "Closed").WhenNot("Open");
    return animator;
}

std::unique_ptr<GameObject> Row() {
    auto go = GameObject::Make<RectTransform>("Row");
    go->AddComponent<LayoutElement>().SetPreferredHeight(30);
    auto& highlight = go->AddComponent<Image>();
    auto& button = go->AddComponent<Button>();
    // With no transition of its own, the button leaves the highlight's tint to the selection,
    // which the list test reads as alpha 0 or 1.
    button.transition = Selectable::Transition::None;
    GameObject* label = go->CreateChild<RectTransform>("Text");
    static_cast<RectTransform&>(label->transform()).Stretch();
    auto& text = label->AddComponent<Text>();
    auto& element = go->AddComponent<ListViewElement>();
    element.graphic = &highlight;
    element.text = &text;
    return go;
}

}  // namespace

TEST(MenuMessageBox, TenMessagesSentWhileOneShowsAreShownOnePerOkInOrder) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& panel = UiWorld::Box(canvas, "Panel", {0.5f, 0.5f}, {300, 200});
    auto& box = canvas.gameObject().AddComponent<MessageBox>();
    box.text = &UiWorld::Label(panel.gameObject(), "");
    box.animator = &OpenAnimator(canvas.gameObject(), panel.gameObject());

    box.Show("first");
    EXPECT_TRUE(box.displaying);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    for (int i = 1; i <= 10; ++i) box.Show("message " + std::to_string(i));
    EXPECT_EQ(box.text->text(), "first");
    // The i-th Ok brings up message i, so after ten of them the last message is still on screen
    // and the box is still open.
    for (int i = 1; i <= 10; ++i) {
        box.Ok();
        EXPECT_EQ(box.text->text(), "message " + std::to_string(i));
        EXPECT_TRUE(panel.gameObject().activeSelf());
    }
    // The eleventh Ok finds nothing waiting. No frame runs before the checks, so the panel must be
    // hidden within the call itself.
    box.Ok();
    EXPECT_FALSE(box.displaying);
    EXPECT_FALSE(box.animator->GetBool("Open"));
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST(MenuConfirmationDialog, YesRunsTheActionAndNoDoesNot) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& panel = UiWorld::Box(canvas, "Panel", {0.5f, 0.5f}, {300, 200});
    auto& dialog = canvas.gameObject().AddComponent<ConfirmationDialog>();
    dialog.animator = &OpenAnimator(canvas.gameObject(), panel.gameObject());
    int deleted = 0;
    dialog.Show([&] { ++deleted; });
    EXPECT_TRUE(panel.gameObject().activeSelf());
    dialog.No();
    EXPECT_EQ(deleted, 0);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    dialog.Show([&] { ++deleted; });
    dialog.Yes();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST(ListView, RowsSelectByTapAndRemovalKeepsClicksOnTheirRows) {
    UiWorld world;
    Canvas& canvas = world.MakeCanvas();
    RectTransform& content = UiWorld::Box(canvas, "Content", {0.5f, 0.5f}, {200, 300});
    content.gameObject().AddComponent<VerticalLayoutGroup>().SetChildForceExpand(true, false);
    auto& list = content.gameObject().AddComponent<ListView>();
    list.itemTemplate.SetBuilder(Row);
    std::vector<int> changes;
    list.SelectedIndexChanged.AddListener([&](int i) { changes.push_back(i); });
    list.AddRange({{"System/boot.bin", nullptr}, {"notes.txt", nullptr}, {"photo.pic", nullptr}});
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[1]->text->text(), "notes.txt");
    EXPECT_FLOAT_EQ(list.items[0]->graphic->tint().a, 0.0f);

    auto canvases = UiDriver::OverlayCanvases();
    std::string error;
    GameObject* photo = UiDriver::FindClickable(canvases, "photo.pic");
    ASSERT_NE(photo, nullptr);
    ASSERT_TRUE(UiDriver::Tap(*photo, &error)) << error;
    EXPECT_EQ(list.SelectedIndex(), 2);
    EXPECT_FLOAT_EQ(list.items[2]->graphic->tint().a, 1.0f);
    EXPECT_FLOAT_EQ(list.items[1]->graphic->tint().a, 0.0f);

    // Row 2 is selected here. Removing a row before it clears the selection to -1 instead of
    // moving it along to 1.
    list.RemoveAt(0);
    EXPECT_EQ(list.SelectedIndex(), -1);
    list.RemoveAt(7);  // outside: ignored
    EXPECT_EQ(list.items.size(), 2u);
    EXPECT_EQ(UiDriver::ScreenLines(canvases), (std::vector<std::string>{"notes.txt", "photo.pic"}));
    // This row was built at index 2 and now stands at 1; its click has to report the current
    // position.
    ASSERT_TRUE(UiDriver::Tap(*UiDriver::FindClickable(canvases, "photo.pic"), &error)) << error;
    EXPECT_EQ(list.SelectedIndex(), 1);

    list.SetSelectedIndex(1);  // the same: nothing
    list.Clear();
    EXPECT_TRUE(list.items.empty());
    // The 2 is the first tap, the first -1 is RemoveAt(0), the 1 is the second tap and the last -1
    // is Clear. RemoveAt(7) and selecting 1 again add nothing.
    EXPECT_EQ(changes, (std::vector<int>{2, -1, 1, -1}));
    list.Clear();  // nothing selected: nothing announced
    EXPECT_EQ(changes.size(), 4u);
}
