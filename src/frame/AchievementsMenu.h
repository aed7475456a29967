#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Text;
}

namespace qx::frame {

// The page of the player's achievements and score lists, as kept on this machine.
class AchievementsMenu : public platform::Component {
public:
    static constexpr int kScoresShown = 5;  // per list

    platform::Ref<platform::Text> achievementsText;
    platform::Ref<platform::Text> scoresText;

    void Refresh();
    // One line per achievement: unlocked ones first, each in the order the services list them.
    static std::string AchievementsList();
    // Per list its name, then its best scores numbered from 1.
    static std::string ScoresList();

    void OnEnable() override { Refresh(); }
};

}  // namespace qx::frame
