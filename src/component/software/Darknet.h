#pragma once

#include "platform/scene/Component.h"

namespace qx::shop {
struct ShopItem;
}

namespace qx::component::software {

// The dark web's page: each of its buy buttons is set up with one item, bought with money.
class Darknet : public platform::Component {
public:
    void Purchase(const shop::ShopItem& item);
};

}  // namespace qx::component::software
