/*
 * Keeps the names of unlocked items in one list shared by the whole process and mirrors it in a
 * comma-separated setting. The first query loads the list, later ones read memory, and an unlock
 * changes both. A name must not contain a comma, or it would read back as two.
 */
#include "shop/ShopItem.h"

#include <algorithm>

#include "platform/storage/SettingsStore.h"

namespace qx::shop {
namespace {
struct Unlocks {
    bool loaded = false;
    std::vector<std::string> names;
};
Unlocks& U() {
    static Unlocks u;
    return u;
}
}  // namespace

std::vector<std::string>& ShopItem::unlockedItem() {
    Unlocks& u = U();
    if (!u.loaded) {
        u.loaded = true;
        u.names.clear();
        // An absent key reads as one empty name, as a split of the empty text gives.
        std::string stored = platform::SettingsStore::GetString("Unlocked", "");
        std::size_t start = 0;
        for (;;) {
            std::size_t comma = stored.find(',', start);
            // "A,B" gives A from 0 up to the comma at 1, then B from 2 to the end.
            u.names.push_back(stored.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return u.names;
}

void ShopItem::ResetUnlocked() { U() = Unlocks{}; }

bool ShopItem::IsUnlocked() const {
    // Zero, negative and NaN amounts all pass here, without reading the settings.
    if (!(bitcoin > 0)) return true;
    const auto& names = unlockedItem();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void ShopItem::Unlock() const {
    // Loading first keeps earlier unlocks, as the write below replaces the whole setting.
    auto& names = unlockedItem();
    names.push_back(name);
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += ',';
        joined += names[i];
    }
    platform::SettingsStore::SetString("Unlocked", joined);
}

}  // namespace qx::shop
