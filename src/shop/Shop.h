#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shop/ShopItem.h"

namespace qx::shop {

// The shop's catalogue as data (assets/shop.json): pages of entries in display order, and the
// goods sold only inside the computer (the market's regular and daily offers, the dark web's).
//
//   {"pages": [{"pageName": KEY, "item": [ENTRY…]}],
//    "market": {"items": [ENTRY…], "randomItems": [ENTRY…], "randomRate": 0.2},
//    "darknet": [ENTRY…]}
//   ENTRY: {"name": asset name (unique; defaults to "spawn"), "itemName", "price", "bitcoin",
//           "spawn": SPAWNID of the delivered template ("Components/" + SPAWNID; absent or null:
//           sold out), "model": SPAWNID for the icon when it differs, "large",
//           "translateDescription", "description"}
struct Shop {
    struct Page {
        std::string pageName;  // translation key of its title
        std::vector<std::shared_ptr<ShopItem>> item;
    };
    std::vector<Page> pages;
    std::vector<std::shared_ptr<ShopItem>> marketItems;
    std::vector<std::shared_ptr<ShopItem>> marketRandomItems;
    float marketRandomRate = 0.2f;
    std::vector<std::shared_ptr<ShopItem>> darknet;

    // Every entry of the pages, in order, then the market's and the dark web's.
    std::vector<std::shared_ptr<ShopItem>> AllItems() const;
    // The entry with this asset name, anywhere in the catalogue.
    std::shared_ptr<ShopItem> Find(const std::string& name) const;

    // Reads a catalogue. Templates are looked up at once ("Components/" + spawn), so the models
    // must be registered first. Problems (bad JSON, an entry without a name, a repeated name, a
    // template that does not exist) are added to `problems`; a broken entry is left out (an
    // unknown template leaves its entry sold out), the rest is read.
    static Shop Parse(const std::string& text, std::vector<std::string>& problems);

    // The game's catalogue, read from assets/shop.json by Load() (empty before).
    static const Shop& Catalogue();
    static std::shared_ptr<const Shop> CatalogueShared();
    // Puts another catalogue in its place (tests, a catalogue read from elsewhere).
    static void SetCatalogue(std::shared_ptr<const Shop> shop);
    // Reads assets/shop.json; problems are logged and returned.
    static std::vector<std::string> Load();
};

}  // namespace qx::shop
