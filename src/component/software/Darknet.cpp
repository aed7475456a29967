/*
 * Hands a purchase to the running main object; without one, nothing is bought.
 */
#include "component/software/Darknet.h"

#include "frame/Main.h"

namespace qx::component::software {

void Darknet::Purchase(const shop::ShopItem& item) {
    if (frame::Main* main = frame::Main::Instance()) main->Buy(item);
}

}  // namespace qx::component::software
