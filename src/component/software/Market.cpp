/*
 * Builds the market page from a saved random selection and the fixed items. Start reads the saved
 * record, lets NeedsNewSelection judge it, and either reuses it or draws and saves another; the
 * random entries are then added before the fixed ones. The record holds indices rather than items,
 * so reordering randomItems changes what an already saved selection offers.
 */
#include "component/software/Market.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "frame/Main.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/SettingsStore.h"
#include "shop/ShopItem.h"
#include "shop/ShopUI.h"

namespace qx::component::software {

using namespace qx::platform;

namespace {
constexpr std::int64_t kDayTicks = 86400LL * TimeSpan::kTicksPerSecond;
}

std::string RandomData::ToJson() const {
    nlohmann::ordered_json json;
    json["lastTime"] = lastTime;
    json["randoms"] = randoms;
    return json.dump();
}

// One wrong member rejects the whole record, and Start then draws again. A missing "randoms" is
// accepted as a selection with nothing in it.
std::optional<RandomData> RandomData::FromJson(const std::string& text) {
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object() || !json.contains("lastTime") || !json["lastTime"].is_number_integer()) return std::nullopt;
        RandomData data;
        data.lastTime = json["lastTime"].get<std::int64_t>();
        if (json.contains("randoms")) {
            const auto& list = json["randoms"];
            if (!list.is_array()) return std::nullopt;
            for (const auto& index : list) {
                if (!index.is_number_integer()) return std::nullopt;
                data.randoms.push_back(index.get<std::int32_t>());
            }
        }
        return data;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::function<DateTime()>& Market::Clock() {
    // One clock shared by all markets: assigning through the returned reference replaces it for
    // each later Start.
    static std::function<DateTime()> clock = [] { return DateTime::Now(); };
    return clock;
}

RandomData Market::Draw(std::size_t candidates, float rate, DateTime now) {
    RandomData data;
    data.lastTime = now.Ticks();
    for (std::size_t i = 0; i < candidates; ++i) {
        // At a rate of 0.2, ten candidates give two on average, but possibly none; an empty draw
        // is a valid selection and lasts its full day.
        if (Random::value() < rate) data.randoms.push_back(static_cast<std::int32_t>(i));
    }
    return data;
}

bool Market::NeedsNewSelection(const std::optional<RandomData>& stored, DateTime now) {
    if (!stored) return true;
    if (stored->lastTime > now.Ticks()) return true;
    // Overflow-safe form of now >= lastTime + one day.
    return now.Ticks() - stored->lastTime >= kDayTicks;
}

void Market::Start() {
    App::Start();
    // Read once, so the test and the time stamped on a new draw agree.
    const DateTime now = Clock()();
    const std::string stored = SettingsStore::GetString(kSettingsKey, "");
    std::optional<RandomData> read;
    if (!stored.empty()) {
        read = RandomData::FromJson(stored);
        if (!read) Log::Warning("the market's daily offer could not be read; a new one is drawn");
    }
    if (NeedsNewSelection(read, now)) {
        random = Draw(randomItems.size(), randomRate, now);
        // Saved at once, so reopening the market shows the same offer instead of drawing another.
        SettingsStore::SetString(kSettingsKey, random.ToJson());
    } else {
        random = *read;
    }
    if (!page) return;

    auto add = [this](const Template& entryTemplate, const std::shared_ptr<const shop::ShopItem>& item) {
        auto made = entryTemplate.Build();
        if (!made || !item) return;
        GameObject* entryObject = page->gameObject().AddChild(std::move(made));
        shop::ShopUI* entry = entryObject->GetComponentInChildren<shop::ShopUI>(true);
        if (!entry) return;
        entry->Init(item);
        // The listener captures nothing and looks up Main at the moment of purchase, so it depends
        // on neither this window nor an earlier Main.
        entry->OnBuy.AddListener([](const shop::ShopItem& bought) {
            if (frame::Main* main = frame::Main::Instance()) main->Buy(bought);
        });
    };
    // In index order, each once, and only candidates that still exist (the catalogue may have shrunk).
    std::vector<std::int32_t> chosen = random.randoms;
    // Sorting must come first, as unique drops only neighbouring duplicates. With three
    // candidates, a stored [3, 1, 3] becomes [1, 3], and the range test below leaves just 1.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (std::int32_t index : chosen) {
        if (index >= 0 && static_cast<std::size_t>(index) < randomItems.size()) add(randomSelectionTemplate, randomItems[index]);
    }
    for (const auto& item : items) add(selectionTemplate, item);
}

}  // namespace qx::component::software
