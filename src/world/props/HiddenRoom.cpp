/*
 * Answers a hit by searching the current touches for a fresh finger tap, then unlocks an
 * achievement and opens an example room.
 */
#include "world/props/HiddenRoom.h"

#include "frame/MainMenu.h"
#include "platform/input/Input.h"
#include "platform/services/GameServices.h"

namespace qx::world {

using namespace platform;

void HiddenRoom::Hit() {
    bool counted = false;
    for (const Touch& touch : Input::touches()) {
        // Later phases of the same touch do not count.
        if (touch.fingerId != kMouseFingerId && touch.phase == TouchPhase::Began && touch.tapCount >= clickCount) counted = true;
    }
    if (!counted) return;
    GameServices::Unlock(kFoundAchievement);
    frame::MainMenu::OpenExample(kExample);
}

}  // namespace qx::world
