#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "component/software/App.h"

namespace qx::platform {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace qx::platform

namespace qx::component::software {

// Turns the computer's processing power into the room's money or the player's bitcoin while its
// window is open: one step a second (and a frame), after five seconds of starting up. The power
// is the score of every processor and graphics card, taken once when the window opens.
class Miner : public App {
public:
    static constexpr float kStartSeconds = 5;
    static constexpr float kStepSeconds = 1;

    platform::Ref<platform::Image> typeIcon;
    platform::Ref<platform::Button> bitcoin_button;
    std::shared_ptr<platform::Sprite> bitcoin_sprite, cash_sprite;
    platform::Ref<platform::Text> balance_text;
    platform::Ref<platform::Text> speed_text;
    platform::Ref<platform::Text> info_text;
    std::int32_t score = 0;
    bool bitcoinMode = false;
    float revenue = 0;  // per step: BTC in bitcoin mode, money (a whole number) otherwise

    void ChangeMode(bool bitcoin);
    void Start() override;

    // What a step mines with this power: score / 2000 money (at least 1), or score / 10,000,000 BTC.
    static float Revenue(std::int32_t score, bool bitcoin);
    // "2 $/s", "0.001 BTC/s".
    static std::string SpeedText(float revenue, bool bitcoin);

private:
    platform::Sequence Mining();
    void ShowBalance();
};

}  // namespace qx::component::software
