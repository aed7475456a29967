#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class GameObject;
class Text;
}  // namespace qx::platform

namespace qx::frame {

// Options for the curious, revealed by one switch and kept revealed ("Experimental" = 1).
class ExperimentalSettings : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> objs;
    // Today's first two values of a generator seeded with the day of the year, and the refresh
    // rate: players compare them across devices.
    platform::Ref<platform::Text> randomTest;

    void EnableExperimental();
    static bool Enabled();
    // "แ" + first value + "," + second value + "," + refresh rate, for a day of the year (1 to 366).
    static std::string RandomTestText(int dayOfYear, int refreshRate);

    void Start() override;

private:
    void ShowObjects(bool show);
};

}  // namespace qx::frame
