/*
 * Checks a whole shop panel built from a catalogue: its pages, page buttons, entries and their
 * link to the room's money. The fixture assembles the panel under a hidden root, gives it
 * templates and builds it, and each test then shows it when needed. Balance changes reach the
 * entries only while the panel is shown, and showing it again brings them up to date. Page changes
 * go through the page buttons or DisplayPage, and both move the scroll area to the chosen page.
 */
#include <gtest/gtest.h>

#include "ShopRig.h"
#include "content/shop/ShopWidgets.h"
#include "content/ui/UiBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shop/Shop.h"
#include "shop/ShopPanel.h"
#include "shop/ShopUI.h"
#include "world/Player.h"

using namespace qx;
using namespace qx::platform;
using shop::Shop;
using shop::ShopPanel;

namespace {

// A panel of two pages, "Cheap" (100, 300) and "Dear" (900 and a sold-out entry), built hidden.
struct Panel : test::ShopRoom {
    ShopPanel* panel = nullptr;
    GameObject* menu = nullptr;

    // Items must exist before the catalogue, and the catalogue, parents, scroll area and templates
    // before Build, which creates the pages from them.
    Panel() {
        auto catalogue = std::make_shared<Shop>();
        catalogue->pages.push_back({"Cheap", {Item("A", 100), Item("B", 300)}});
        catalogue->pages.push_back({"Dear", {Item("C", 900), Item("D", 50, 0, true)}});
        Shop::Page many{"Many", {}};
        // Thirty entries give a page long enough to scroll, which the scroll position test relies
        // on.
        for (int i = 0; i < 30; ++i) many.item.push_back(Item("M" + std::to_string(i), 10));
        catalogue->pages.push_back(many);
        const content::UiBuilder ui(content::UiStyle::Menu);
        GameObject* canvas = GameObject::Attach(content::UiBuilder::MakeCanvas(content::UiStyle::Menu, "Shop"));
        GameObject& root = *canvas->CreateChild<RectTransform>("Panel");
        // Hidden before the component is added, so the panel is fully wired and built before
        // Show(true) first makes it active.
        root.SetActive(false);
        content::UiScrollList list = ui.AddScrollList(root);
        menu = &ui.AddColumn(root, "Pages");
        panel = &root.AddComponent<ShopPanel>();
        panel->component = catalogue;
        panel->pageParent = &list.content->parent()->transform();
        panel->menuParent = &menu->transform();
        panel->scroll = list.scroll;
        panel->pageTemplate.SetBuilder([] { return content::shop_widgets::MakePage(content::UiStyle::Menu); });
        panel->pageButtonTemplate.SetBuilder([] {
            // The button sits inside a plain holder object, which is why tests look for the Button
            // and its Text among a menu entry's children.
            auto holder = GameObject::Make<RectTransform>("Page Button");
            content::UiBuilder(content::UiStyle::Menu).AddButton(*holder, "");
            return holder;
        });
        panel->entryTemplate.SetBuilder([] { return content::shop_widgets::MakeEntry(content::UiStyle::Menu); });
        panel->Build();
    }
    // Gives the button states in entry order, so they can be compared with the catalogue row by
    // row. An unknown page number throws through at().
    std::vector<bool> Clickable(int page) {
        std::vector<bool> out;
        for (const auto& entry : panel->contents.at(page).graphics) out.push_back(entry->button->interactable());
        return out;
    }
    void Show(bool shown) {
        panel->gameObject().SetActive(shown);
        world.Frame();
    }
};

}  // namespace

TEST(ShopPanel, BuildsOnePageAndButtonPerCataloguePage) {
    Panel t;
    ASSERT_EQ(t.panel->contents.size(), 3u);
    EXPECT_EQ(t.panel->contents[1].graphics.size(), 2u);
    ASSERT_EQ(t.menu->childCount(), 3u);
    EXPECT_EQ(t.menu->GetChild(1)->GetComponentInChildren<Text>(true)->text(), "Dear");
    EXPECT_TRUE(t.panel->contents[0].page->activeSelf());
    EXPECT_FALSE(t.panel->contents[1].page->activeSelf());
    EXPECT_EQ(t.panel->FindEntry("C"), t.panel->contents[1].graphics[0].get());
}

TEST(ShopPanel, AffordabilityFollowsTheBalanceWhileShown) {
    Panel t;
    t.main->SetMoney(300, true);
    t.Show(true);
    // The balance equals the dearer price of 300, and that still counts as affordable; 299 just
    // below does not.
    EXPECT_EQ(t.Clickable(0), (std::vector<bool>{true, true}));
    t.main->SetMoney(299, true);
    // No frame runs between the balance change and this check, so the panel must react to the
    // change itself and not on a later update.
    EXPECT_EQ(t.Clickable(0), (std::vector<bool>{true, false}));
    // Hidden, the panel leaves its entries alone; shown again, it catches up.
    t.Show(false);
    // 50 is below both prices, yet the first entry stays clickable until the panel is shown again.
    t.main->SetMoney(50, true);
    EXPECT_EQ(t.Clickable(0), (std::vector<bool>{true, false}));
    t.Show(true);
    EXPECT_EQ(t.Clickable(0), (std::vector<bool>{false, false}));
}

TEST(ShopPanel, ChangingPageRefreshesItAndShowsItAlone) {
    Panel t;
    t.main->SetMoney(1000, true);
    t.Show(true);
    Button* dear = t.menu->GetChild(1)->GetComponentInChildren<Button>();
    dear->onClick.Raise();
    EXPECT_EQ(t.panel->selectedPage, 1);
    EXPECT_FALSE(t.panel->contents[0].page->activeSelf());
    EXPECT_TRUE(t.panel->contents[1].page->activeSelf());
    // The scroll area must be pointed at the new page too, or it would go on scrolling the one
    // just hidden.
    EXPECT_EQ(t.panel->scroll->content(), RectTransform::Of(*t.panel->contents[1].page));
    EXPECT_EQ(t.Clickable(1), (std::vector<bool>{true, false}));  // the sold-out one never
}

TEST(ShopPanel, ALongPageOpensAtItsTop) {
    Panel t;
    t.Show(true);
    t.panel->DisplayPage(2);
    t.world.Frame();
    // Position 0 is the bottom and 1 the top. The long page is left at its bottom, another page is
    // shown, and coming back must start at 1 again. Frames run between the steps so that layout
    // can settle.
    t.panel->scroll->SetVerticalNormalizedPosition(0);
    t.panel->DisplayPage(0);
    t.world.Frame();
    t.panel->DisplayPage(2);
    t.world.Frame();
    EXPECT_FLOAT_EQ(t.panel->scroll->verticalNormalizedPosition(), 1);
}

TEST(ShopPanel, BuyingFromThePanelGoesThroughTheController) {
    Panel t;
    t.main->SetMoney(1000, true);
    t.Show(true);
    // No listener is added here, unlike in the single entry tests: the panel itself must connect
    // its entries to the controller. The balance goes from 1000 to 700 and one box follows.
    t.panel->FindEntry("B")->button->onClick.Raise();
    EXPECT_EQ(t.main->Money(), 700);
    t.world.Advance(6);
    EXPECT_EQ(t.Boxes(), 1u);
}
