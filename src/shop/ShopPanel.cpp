/*
 * Turns the catalogue into page objects, page buttons and entries, and keeps the chosen page's
 * entries in step with the player's money. Build adds one element to contents per catalogue page,
 * even when no page object could be made, so a button's index, selectedPage and contents agree.
 * DisplayPage switches the active page object and refreshes its entries through UpdatePage, which
 * also runs on enabling and on a change of money. Purchases go to Main.
 */
#include "shop/ShopPanel.h"

#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shop/Shop.h"
#include "shop/ShopItem.h"
#include "shop/ShopUI.h"

namespace qx::shop {

using namespace qx::platform;

void ShopPanel::Awake() { Build(); }

void ShopPanel::Build() {
    if (built_) return;
    // Set before the check of component, so the catalogue must be assigned before the first call;
    // a later call does nothing.
    built_ = true;
    Subscribe();
    if (!component) return;
    Ref<ShopPanel> self(this);
    for (std::size_t index = 0; index < component->pages.size(); ++index) {
        const Shop::Page& data = component->pages[index];
        Page page;
        GameObject* pageObject = nullptr;
        if (auto made = pageTemplate.Build(); made && pageParent) pageObject = pageParent->gameObject().AddChild(std::move(made));
        page.page = pageObject;
        if (menuParent) {
            if (auto made = pageButtonTemplate.Build()) {
                GameObject* pageButton = menuParent->gameObject().AddChild(std::move(made));
                if (Text* label = pageButton->GetComponentInChildren<Text>(true)) label->SetText(frame::Localization::GetText(data.pageName));
                if (Button* b = pageButton->GetComponentInChildren<Button>(true)) {
                    const int i = static_cast<int>(index);
                    b->onClick.AddListener([self, i] {
                        if (self) self->DisplayPage(i);
                    });
                }
            }
        }
        for (const auto& item : data.item) {
            auto made = entryTemplate.Build();
            // Without a page object or an object made from the entry template the item is skipped,
            // so graphics can be shorter than the page's item list.
            if (!made || !pageObject) continue;
            GameObject* entryObject = pageObject->AddChild(std::move(made));
            ShopUI* entry = entryObject->GetComponentInChildren<ShopUI>(true);
            if (!entry) continue;
            entry->Init(item);
            entry->OnBuy.AddListener([](const ShopItem& bought) {
                if (frame::Main* main = frame::Main::Instance()) main->Buy(bought);
            });
            page.graphics.emplace_back(entry);
        }
        if (pageObject) pageObject->SetActive(false);
        contents.push_back(std::move(page));
    }
    // Brings a preset page into range: with 3 pages, 5 becomes 2 and -1 becomes 0.
    if (!contents.empty()) DisplayPage(std::min<int>(std::max(selectedPage, 0), static_cast<int>(contents.size()) - 1));
}

void ShopPanel::Subscribe() {
    // Both Build and OnEnable call this: a call that finds no Main leaves the subscription to a
    // later one, and an active subscription is not made twice.
    if (moneyChanged_.active()) return;
    frame::Main* main = frame::Main::Instance();
    if (!main) return;
    Ref<ShopPanel> self(this);
    moneyChanged_ = main->MoneyChanged.Subscribe([self] {
        // Changes that come while the panel is disabled are passed over; OnEnable catches up with
        // its own UpdatePage.
        if (self && self->isActiveAndEnabled()) self->UpdatePage();
    });
}

void ShopPanel::DisplayPage(int index) {
    if (index < 0 || index >= static_cast<int>(contents.size())) {
        Log::Warning("the shop has no page " + std::to_string(index));
        return;
    }
    selectedPage = index;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (GameObject* page = contents[i].page.get(); page && static_cast<int>(i) != index) page->SetActive(false);
    }
    if (GameObject* page = contents[index].page.get()) {
        if (scroll) scroll->SetContent(RectTransform::Of(*page));
        page->SetActive(true);
    }
    // The page's layout settles during this frame; the view goes to its top once it has.
    scrolling_.Stop();
    // Stopping the earlier sequence leaves at most one scroll waiting when pages are switched
    // quickly. A hidden panel sets the position directly instead of starting a sequence.
    if (gameObject().activeInHierarchy()) scrolling_ = StartSequence(ScrollToTop());
    else if (scroll) scroll->SetVerticalNormalizedPosition(1);
    UpdatePage();
}

Sequence ShopPanel::ScrollToTop() {
    co_await EndOfFrame();
    if (scroll) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1);
    }
}

void ShopPanel::UpdatePage() {
    if (selectedPage < 0 || selectedPage >= static_cast<int>(contents.size())) return;
    frame::Main* main = frame::Main::Instance();
    const std::int32_t money = main ? main->Money() : 0;
    for (const Ref<ShopUI>& entry : contents[selectedPage].graphics) {
        // A locked entry is left alone: its button pays in bitcoin, so a lack of money must not
        // disable it.
        if (!entry || !entry->item || !entry->item->IsUnlocked()) continue;
        entry->CanBuy(money >= entry->item->price);
    }
}

ShopUI* ShopPanel::FindEntry(const std::string& name) const {
    for (const Page& page : contents) {
        for (const Ref<ShopUI>& entry : page.graphics) {
            // Compares the translated name, not the raw itemName with its key; the first match in
            // page order wins.
            if (entry && entry->item && ShopUI::EntryName(entry->item->itemName) == name) return entry.get();
        }
    }
    return nullptr;
}

void ShopPanel::OnEnable() {
    Subscribe();
    if (frame::Main* main = frame::Main::Instance()) main->StopAllControl(this);
    UpdatePage();
}

void ShopPanel::OnDisable() {
    if (frame::Main* main = frame::Main::Instance()) main->ResumeAllControl(this);
}

void ShopPanel::OnDestroy() { moneyChanged_.Unsubscribe(); }

}  // namespace qx::shop
