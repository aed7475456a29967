#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace qx::platform {

// What a rewarded advert pays: a kind ("Coin") and an amount, as configured with the service.
struct AdvertReward {
    std::string type;
    double amount = 0;
};

// The advertising service's rewarded adverts. Desktop builds have none (Current() is null), so
// whatever offers an advert does nothing there; a platform that has one installs it at start-up.
class AdvertService {
public:
    virtual ~AdvertService() = default;

    // Loads and shows a rewarded advert for the placement; `done` runs once when it is over,
    // whatever the outcome (watched, skipped, failed to load).
    virtual void ShowRewarded(const std::string& placement, std::function<void()> done) = 0;

    // Raised when a watched advert earns its reward.
    Event<const AdvertReward&> RewardEarned;

    static AdvertService* Current();
    // Installs the service (null removes it); the caller keeps it alive while installed.
    static void Install(AdvertService* service);
};

}  // namespace qx::platform
