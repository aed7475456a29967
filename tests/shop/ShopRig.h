/*
 * Gives shop tests a world in a known state. Construction clears the stored keys and the cached
 * economy, then wires a controller to a notice line and two delivery points and runs one frame.
 * Items made here draw on the room's own box template, so they belong with a living room.
 */
#pragma once

// A room controller with a door and a portal, a notice line, a clean settings store for the
// economy's keys, and shop items made to order.

#include <memory>
#include <string>

#include "frame/Main.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/services/GameServices.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"
#include "shop/ShopItem.h"
#include "support/World.h"
#include "world/Item.h"

namespace qx::test {

struct ShopRoom {
    // Declared first, so the engine exists before the constructor creates objects and is destroyed
    // after the other members.
    World world;
    frame::Main* main;
    platform::Text* infoText;
    platform::Transform* door;
    platform::Transform* portal;
    platform::Template box{"Box", [] {
        auto go = platform::GameObject::Make("Box");
        go->AddComponent<world::Item>().spawnId = "Box";
        return go;
    }};

    ShopRoom() {
        // Keys go before the two resets below, so that nothing cached is read again from an
        // earlier test's values.
        for (const char* key : {"Bitcoin", "BitcoinCheck", "Unlocked", "DailyRandom"}) platform::SettingsStore::DeleteKey(key);
        shop::BitcoinManager::Reload();
        shop::ShopItem::ResetUnlocked();
        main = &world.Create("Main")->AddComponent<frame::Main>();
        infoText = &world.Create("Info")->AddComponent<platform::Text>();
        door = &world.Create("Door")->transform();
        door->SetPosition({0, 0, 5});
        portal = &world.Create("Portal")->transform();
        portal->SetPosition({3, 0, 0});
        main->infoText = infoText;
        main->packagePoint = door;
        main->portalPoint = portal;
        world.Frame();
    }

    std::shared_ptr<shop::ShopItem> Item(const std::string& name, int price, float bitcoin = 0, bool soldOut = false) {
        auto item = std::make_shared<shop::ShopItem>();
        item->name = name;
        item->itemName = name;
        item->price = price;
        item->bitcoin = bitcoin;
        // A null spawn is what makes an item sold out; otherwise it points at this room's template
        // without owning it.
        item->spawn = soldOut ? nullptr : &box;
        return item;
    }

    std::size_t Boxes() { return platform::FindObjectsOfType<world::Item>().size(); }
};

}  // namespace qx::test
