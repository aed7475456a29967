#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "component/software/App.h"
#include "platform/core/DateTime.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Text;
}

namespace qx::component::software {

// A prank that plays a ransom program: on its first run on a computer it renames every file of
// every drive to a locked name, changes the background and starts a minute's countdown to the
// board's explosion. Paying 10 bitcoin unlocks the files. The deadline is kept in a hidden marker
// file on the system drive, so reopening goes on with the same countdown.
class Virus : public App {
public:
    static constexpr const char* kLockedSuffix = ".lck";
    static constexpr float kPrice = 10;
    static constexpr double kCountdownSeconds = 60;
    static constexpr const char* kAchievement = "achievement_infected";

    int backgroundIndex = 0;
    platform::Ref<platform::Text> dateText;
    platform::Ref<platform::Text> countDownText;
    platform::DateTime target;
    std::string filePath = "launcher.dat";

    void Start() override;
    void Update() override;
    // The pay button.
    void Unlock();

    // Paths that stay as they are so the system still boots and the program still starts.
    static bool NeverLocked(std::string_view path);
    // "hh:mm:ss.ff" of the time between the two, without a sign.
    static std::string CountDown(platform::DateTime now, platform::DateTime deadline);
    // The wall clock the countdown runs on (tests set their own).
    static std::function<platform::DateTime()>& Clock();

private:
    platform::Sequence Infection();
    void Lock();
    void WriteMarker();
    bool counting_ = false;
    bool dated_ = false;
    bool exploded_ = false;
};

}  // namespace qx::component::software
