#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component/software/App.h"
#include "platform/core/DateTime.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Transform;
}
namespace qx::shop {
struct ShopItem;
}

namespace qx::component::software {

// Today's random offer of the market: when it was drawn and which candidates it holds.
struct RandomData {
    std::int64_t lastTime = 0;  // local date and time of the draw, in DateTime ticks
    std::vector<std::int32_t> randoms;  // indices into the market's randomItems, ascending

    std::string ToJson() const;
    // Nothing for text that is not such a record.
    static std::optional<RandomData> FromJson(const std::string& text);
};

// The shop inside the computer: a few items always on offer and a random selection of
// candidates drawn once a day (settings key "DailyRandom"), each bought like a shop entry.
class Market : public App {
public:
    static constexpr const char* kSettingsKey = "DailyRandom";

    platform::Ref<platform::Transform> page;
    platform::Template selectionTemplate{"Market Entry", nullptr};          // carries a ShopUI
    platform::Template randomSelectionTemplate{"Market Daily Entry", nullptr};  // carries a ShopUI
    std::vector<std::shared_ptr<const shop::ShopItem>> items;
    std::vector<std::shared_ptr<const shop::ShopItem>> randomItems;
    float randomRate = 0.2f;  // each candidate's chance to be in a new selection
    RandomData random;

    void Start() override;

    // A new selection: each candidate in order joins when a uniform draw in [0, 1] is below rate.
    static RandomData Draw(std::size_t candidates, float rate, platform::DateTime now);
    // Whether a stored selection has to be drawn again at `now`: it is empty or unreadable, a day
    // has passed since it was drawn, or it claims to be drawn in the future (the clock was turned back).
    static bool NeedsNewSelection(const std::optional<RandomData>& stored, platform::DateTime now);
    // The local time the market goes by (tests set it).
    static std::function<platform::DateTime()>& Clock();
};

}  // namespace qx::component::software
