#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Template;
class Text;
class Transform;
}  // namespace qx::platform

namespace qx::shop {
struct ShopItem;
}
namespace qx::world {
class Item;
class Player;
class Raycast;
}  // namespace qx::world

namespace qx::frame {

class MenuManager;

// The room's game controller: the cash balance and its display, the registry of world items by
// id, deliveries, the play clock, the room modes, the pause menu, the notice line, focus on one
// screen, and the way into the virtual-reality level. One exists while a room scene is loaded.
class Main : public platform::Component {
public:
    static constexpr std::int32_t kMoneyLimit = 9'999'999;

    static Main* Instance() { return instance_; }

    // Scene wiring (set by the room's template).
    platform::Ref<MenuManager> menuManager;
    platform::Ref<platform::Text> infoText;
    platform::Ref<platform::GameObject> others;
    platform::Ref<platform::Button> pauseButton;
    platform::Ref<platform::Text> moneyText;
    std::shared_ptr<platform::AudioClip> cashSound;
    std::shared_ptr<platform::AudioClip> doorBellSound;
    platform::Ref<platform::Transform> packagePoint;  // may be absent: everything comes through the portal
    platform::Ref<platform::Transform> portalPoint;
    platform::Ref<platform::Animator> portal;
    platform::Ref<platform::GameObject> focus;

    bool example = false;
    bool hardcore = false;
    float playTime = 0;  // seconds
    bool paused = false;
    bool outside = false;
    bool delivering = false;
    bool showOthers = false;

    platform::Event<> MoneyChanged;

    // Balance.
    std::int32_t Money() const { return money_; }
    // Writing the property: clamps, stores and raises MoneyChanged, without touching the display.
    void SetMoney(std::int32_t value);
    void SetMoney(std::int32_t money, bool instant);
    void Spend(std::int32_t amount);
    void AddMoney(std::int32_t value);
    float oldMoney() const { return oldMoney_; }
    // The balance as shown: thousands separators, then "$".
    static std::string MoneyText(std::int64_t value);

    // Item registry: ids are never handed out twice while the room is loaded.
    std::int32_t GetNewId(world::Item& item);
    // Throws std::runtime_error when the id is taken.
    void AddItem(std::int32_t id, world::Item& item);
    world::Item* GetItemById(std::int32_t id) const;
    std::size_t registeredCount() const { return items_.size(); }

    // Buying and delivery.
    void Buy(const shop::ShopItem& item);
    void Delivery(const platform::Template& item, bool large);
    platform::GameObject* InstantDelivery(const platform::Template& item);
    std::size_t ordersWaiting() const { return orders_.size(); }

    // Notices and focus.
    void FadeText(const std::string& text);
    void Focus(std::function<void()> exitPressed);
    void Unfocus();
    void OnUnfocus();
    bool focused() const { return static_cast<bool>(unfocusCallback_); }
    void HideUI(bool hide);
    // The player keeps still while anything holds control: a panel, the pause menu, a focus, the
    // virtual-reality level. Each holder stops and resumes for itself, so closing one never hands
    // control back under another.
    void StopAllControl(const void* holder);
    void ResumeAllControl(const void* holder);
    void ShowPauseMenu();
    void HidePauseMenu();

    // The virtual-reality level.
    void EnterVirtualWorld();
    void ExitVirtualWorld();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Sequence CountUp();
    platform::Sequence Notice(std::string text);
    platform::Sequence DoorDelivery();
    platform::Sequence LoadVirtualWorld();
    void ShowMoney(std::int64_t value);
    void PlayClick();
    world::Player* player() const;

    static inline Main* instance_ = nullptr;
    std::int32_t money_ = 2000;
    float oldMoney_ = 2000;
    std::map<std::int32_t, platform::Ref<world::Item>> items_;
    std::deque<const platform::Template*> orders_;
    std::function<void()> unfocusCallback_;
    std::vector<const void*> controlHolders_;
    platform::Ref<platform::AudioSource> source_;
    platform::Ref<world::Raycast> raycast_;
    platform::SequenceHandle countUp_;
    platform::SequenceHandle notice_;
};

}  // namespace qx::frame
