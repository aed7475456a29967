#pragma once

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace qx::platform

namespace qx::shop {

struct Shop;
class ShopUI;

// The room's shop: one button per catalogue page and a scrolling list of the chosen page's
// entries. Built once, when it first wakes; while it shows, the player's control is stopped and
// every change of the balance updates which entries can be paid.
class ShopPanel : public platform::Component {
public:
    struct Page {
        platform::Ref<platform::GameObject> page;
        std::vector<platform::Ref<ShopUI>> graphics;  // in item order
    };

    std::shared_ptr<const Shop> component;
    // A page is a column that the scroll view shows; a page button has a label (a Text below it).
    platform::Template pageTemplate{"Shop Page", nullptr};
    platform::Template pageButtonTemplate{"Shop Page Button", nullptr};
    platform::Ref<platform::Transform> pageParent, menuParent;
    platform::Template entryTemplate{"Shop Entry", nullptr};  // carries a ShopUI
    platform::Ref<platform::ScrollRect> scroll;
    std::vector<Page> contents;
    int selectedPage = 0;

    // Makes the pages, their buttons and entries; once (it runs when the panel first wakes).
    void Build();
    void DisplayPage(int index);
    void UpdatePage();
    // The entry whose shown name is `name`, on any page (null when none).
    ShopUI* FindEntry(const std::string& name) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    platform::Sequence ScrollToTop();

    bool built_ = false;
    platform::Subscription moneyChanged_;
    platform::SequenceHandle scrolling_;
};

}  // namespace qx::shop
