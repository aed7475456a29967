#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qx::platform {
class Template;
struct Sprite;
}  // namespace qx::platform

namespace qx::shop {

// One entry of the shop catalogue. name identifies it for unlocking.
struct ShopItem {
    std::string name;
    std::string itemName;      // display name; may hold one localization key in braces
    int price = 0;
    float bitcoin = 0;         // needed to unlock; 0 or less: no unlock needed
    std::shared_ptr<platform::Sprite> sprite;
    const platform::Template* spawn = nullptr;  // what is delivered; none: sold out
    std::string spawnId;       // the model it stands for (its icon's picture), also when sold out
    bool large = false;        // delivered at once through the portal
    bool translateDescription = true;
    std::string description;

    bool IsUnlocked() const;
    void Unlock() const;
    // The unlocked names, read from the settings key "Unlocked" on first use.
    static std::vector<std::string>& unlockedItem();
    // Forgets the list read so far (tests, a changed data folder).
    static void ResetUnlocked();
};

}  // namespace qx::shop
