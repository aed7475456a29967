#pragma once

#include <memory>

#include "content/ui/Theme.h"

namespace qx::platform {
class GameObject;
}
namespace qx::shop {
struct ShopItem;
}

namespace qx::content {

// The pieces the shop's screens share: an entry (icon, name, price or bitcoin price, the "more"
// button and the buy button) in the room's dark look or the computer's light one, and a page of
// entries for a scroll view.
namespace shop_widgets {

// A detached entry carrying a ShopUI; `highlight` marks the market's offers of the day.
std::unique_ptr<platform::GameObject> MakeEntry(UiStyle style, bool highlight = false);
// A detached column that grows with its entries, anchored at the top of a scroll view's viewport.
std::unique_ptr<platform::GameObject> MakePage(UiStyle style);
// Gives the item its picture of the model it stands for, when it has none yet.
void GiveIcon(shop::ShopItem& item);

}  // namespace shop_widgets
}  // namespace qx::content
