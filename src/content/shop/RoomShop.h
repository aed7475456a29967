#pragma once

namespace qx::platform {
class Button;
class GameObject;
}  // namespace qx::platform
namespace qx::shop {
class CoinPanel;
class ShopPanel;
}  // namespace qx::shop

namespace qx::content {

struct RoomHud;

// The room's shop and coin panel: two buttons on the heads-up display ("Shop", "Coins") that open
// full-screen panels on a canvas of their own above it, each closed by its "X".
struct RoomShop {
    platform::GameObject* canvas = nullptr;
    shop::ShopPanel* shopPanel = nullptr;    // hidden until opened
    shop::CoinPanel* coinPanel = nullptr;    // hidden until opened
    platform::Button* shopButton = nullptr;  // on the display
    platform::Button* coinsButton = nullptr;
    platform::Button* earnButton = nullptr;  // the coin panel's tap-to-earn button
};

// Builds both panels with the game's catalogue into the scene being built; call it once the
// room's controller exists.
RoomShop BuildRoomShop(const RoomHud& hud);

}  // namespace qx::content
