/*
 * Shows or hides a group of objects according to a stored switch. Start hides them while the
 * switch is off; otherwise it writes the comparison text and shows them. EnableExperimental stores
 * the switch and reveals them at once.
 */
#include "frame/ExperimentalSettings.h"

#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"

namespace qx::frame {

using namespace qx::platform;

bool ExperimentalSettings::Enabled() { return SettingsStore::GetInt("Experimental", 0) == 1; }

void ExperimentalSettings::EnableExperimental() {
    SettingsStore::SetInt("Experimental", 1);
    ShowObjects(true);
}

void ExperimentalSettings::ShowObjects(bool show) {
    for (const auto& obj : objs) {
        if (obj) obj->SetActive(show);
    }
}

std::string ExperimentalSettings::RandomTestText(int dayOfYear, int refreshRate) {
    // A generator of its own, seeded as the shared one would be: the game's draws stay untouched.
    Random generator(static_cast<std::uint64_t>(dayOfYear));
    // Drawn in separate statements, so the first value is the one printed first.
    const float first = generator.Value();
    const float second = generator.Value();
    return "\u0E41" + FloatToString(first) + "," + FloatToString(second) + "," + std::to_string(refreshRate);
}

void ExperimentalSettings::Start() {
    if (!Enabled()) {
        ShowObjects(false);
        return;
    }
    const DateTime today = DateTime::UtcNow();
    // Whole days since 1 January, plus one: 1 February is 31 days on, so day 32. UTC gives devices
    // in different time zones the same day, and so the same seed.
    const int dayOfYear = static_cast<int>((today.Date() - DateTime(today.Year(), 1, 1)).TotalSeconds() / 86400.0) + 1;
    if (randomTest) randomTest->SetText(RandomTestText(dayOfYear, Screen::currentResolution().refreshRate));
    ShowObjects(true);
}

}  // namespace qx::frame
