#pragma once

#include "platform/scene/Component.h"
#include "ui/IReceiverDown.h"

namespace qx::world {

// A secret: tapped quickly enough times with a finger, it opens the example room "Hidden Room".
// A mouse click never counts.
class HiddenRoom : public platform::Component, public ui::IReceiverDown {
public:
    static constexpr const char* kFoundAchievement = "achievement_hidden_room";
    static constexpr const char* kExample = "Hidden Room";

    int clickCount = 3;

    void Hit() override;
};

}  // namespace qx::world
