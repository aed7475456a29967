/*
 * Runs a room around one balance, one item registry and one list of control holders. Money changes
 * pass through SetMoney, which stores the value at once while CountUp lets the display catch up.
 * Purchases lead from Buy to Delivery, then to the door queue or straight to the portal. Focus,
 * the pause menu and the virtual level each take control under their own key and must release it
 * under the same key. Work that spans frames runs in sequences, which test scene references again
 * after waiting.
 */
#include "frame/Main.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "frame/Localization.h"
#include "frame/MenuManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "shop/ShopItem.h"
#include "world/Item.h"
#include "world/Player.h"
#include "world/Raycast.h"

namespace qx::frame {

using namespace qx::platform;

void Main::Awake() { instance_ = this; }

void Main::OnDestroy() {
    // Another instance may have awoken before this one is destroyed; its registration must
    // survive.
    if (instance_ == this) instance_ = nullptr;
}

world::Player* Main::player() const { return world::Player::Instance(); }

void Main::Start() {
    source_ = GetComponent<AudioSource>();
    if (world::Player* p = player()) {
        raycast_ = p->GetComponentInChildren<world::Raycast>(true);
        p->SetSensitivity(SettingsStore::GetFloat("Sensitivity", p->Sensitivity()));
    }
    AudioListener::SetVolume(SettingsStore::GetFloat("Volume", 1.0f));
    // Remembers whether others was active at the start, so that HideUI(false) does not reveal
    // something the room began with hidden.
    showOthers = others && others->activeSelf();
    ShowMoney(money_);
}

void Main::Update() {
    playTime += Time::deltaTime();
    if (!Input::GetButtonDown("Cancel")) return;
    // A focus takes Cancel for itself: the key leaves the focused screen and does not reach the
    // pause menu in the same frame.
    if (unfocusCallback_) {
        // Copied: the callback may zoom out, which clears it.
        auto callback = unfocusCallback_;
        callback();
        return;
    }
    if (!others || !others->activeSelf()) return;
    if (paused) HidePauseMenu();
    else ShowPauseMenu();
}

// Balance.

void Main::SetMoney(std::int32_t value) {
    // Only the top is limited: 9,999,990 plus 20 gives 9,999,999, while a balance below zero is
    // kept as it is. An unchanged balance raises no event.
    std::int32_t clamped = std::min(value, kMoneyLimit);
    if (clamped == money_) return;
    money_ = clamped;
    MoneyChanged.Raise();
}

void Main::SetMoney(std::int32_t money, bool instant) {
    SetMoney(money);
    if (instant) {
        countUp_.Stop();
        oldMoney_ = static_cast<float>(money_);
        ShowMoney(money_);
        return;
    }
    // The running count must end first, or two sequences would write the same label. oldMoney_
    // keeps the amount last shown, so the new count goes on from there without a jump.
    countUp_.Stop();
    if (gameObject().activeInHierarchy()) {
        countUp_ = StartSequence(CountUp());
    } else {
        // An inactive object gets no sequence, so the display takes the final amount at once.
        oldMoney_ = static_cast<float>(money_);
        ShowMoney(money_);
    }
}

void Main::Spend(std::int32_t amount) {
    if (source_ && cashSound) source_->PlayOneShot(cashSound);
    // Subtracted in 64 bits and held at INT32_MIN, since a large amount could overflow the 32-bit
    // balance.
    SetMoney(static_cast<std::int32_t>(std::max<std::int64_t>(INT32_MIN, static_cast<std::int64_t>(money_) - amount)), false);
}

void Main::AddMoney(std::int32_t value) {
    SetMoney(static_cast<std::int32_t>(std::min<std::int64_t>(INT32_MAX, static_cast<std::int64_t>(money_) + value)), false);
}

std::string Main::MoneyText(std::int64_t value) { return Format("{0:N0}$", value); }

void Main::ShowMoney(std::int64_t value) {
    if (moneyText) moneyText->SetText(MoneyText(value));
}

// Moves the display from the amount shown to the balance over one second of game time: from 2000
// to 2500 it shows 2250 at t = 0.5. money_ is read afresh each frame, so a balance written
// meanwhile shifts the target, and the last step sets the exact balance.
Sequence Main::CountUp() {
    const float start = oldMoney_;
    float t = 0;
    for (;;) {
        if (t >= 1) {
            oldMoney_ = static_cast<float>(money_);
            ShowMoney(money_);
            co_return;
        }
        t += Time::deltaTime();
        oldMoney_ = start + Mathf::Clamp01(t) * (static_cast<float>(money_) - start);
        ShowMoney(std::lround(oldMoney_));
        co_await NextFrame();
    }
}

// Item registry.

std::int32_t Main::GetNewId(world::Item& item) {
    std::int32_t id;
    // 0 means "no id", so it is never handed out either.
    do id = Random::Range(INT32_MIN, INT32_MAX);
    while (id == 0 || items_.count(id));
    items_.emplace(id, Ref<world::Item>(&item));
    return id;
}

// Registers an item under an id it already has. A duplicate throws instead of replacing the
// earlier entry, which GetItemById would otherwise lose.
void Main::AddItem(std::int32_t id, world::Item& item) {
    if (items_.count(id)) throw std::runtime_error(Format("the id {0:X8} is already taken", id));
    items_.emplace(id, Ref<world::Item>(&item));
}

world::Item* Main::GetItemById(std::int32_t id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.get();
}

// Buying and delivery.

void Main::Buy(const shop::ShopItem& item) {
    // A price equal to the balance is accepted: 2000 buys an item for 2000 and leaves 0.
    if (money_ < item.price) {
        FadeText("<color=red>" + Localization::GetText("Not enough cash") + "</color>");
        return;
    }
    Spend(item.price);
    if (item.spawn) Delivery(*item.spawn, item.large);
}

void Main::Delivery(const Template& item, bool large) {
    if (large || !packagePoint) {
        InstantDelivery(item);
        return;
    }
    // The queue holds the template's address, so the template must outlive the wait.
    orders_.push_back(&item);
    // One running sequence serves the whole queue; a second would ring again and empty it twice as
    // fast.
    if (!delivering) StartSequence(DoorDelivery());
}

GameObject* Main::InstantDelivery(const Template& item) {
    if (portal) portal->SetTrigger("Show");
    Vector3 pos = portalPoint ? portalPoint->position() : transform().position();
    Quaternion rot = portalPoint ? portalPoint->rotation() : IdentityRotation();
    return engine().Instantiate(item, pos, rot);
}

// Rings after five seconds, then brings one package every half second: three waiting orders arrive
// at about 5.5, 6 and 6.5 seconds. The queue is tested again after each package, so an order
// placed meanwhile joins this run without another ring.
Sequence Main::DoorDelivery() {
    delivering = true;
    co_await Wait(5);
    if (source_ && doorBellSound) source_->PlayOneShot(doorBellSound);
    for (;;) {
        if (orders_.empty()) {
            delivering = false;
            co_return;
        }
        co_await Wait(0.5);
        const Template* next = orders_.front();
        orders_.pop_front();
        if (packagePoint) engine().Instantiate(*next, packagePoint->position(), packagePoint->rotation());
        else InstantDelivery(*next);
    }
}

// Notices and focus.

void Main::FadeText(const std::string& text) {
    // The previous notice is stopped first; otherwise its pending fade would hide the new text too
    // early.
    notice_.Stop();
    if (!infoText) {
        Log::Info("notice: " + text);
        return;
    }
    if (gameObject().activeInHierarchy()) notice_ = StartSequence(Notice(text));
}

// The text is taken by value because the sequence can outlive the caller's string.
Sequence Main::Notice(std::string text) {
    infoText->SetText(text);
    infoText->CrossFadeAlpha(1, 0, true);
    co_await Wait(1);
    if (infoText) infoText->CrossFadeAlpha(0, 1, true);
}

// Control is held under the address of unfocusCallback_, which serves purely as a key. Neither
// Cancel nor Unfocus releases it: they just run exitPressed, and the focus ends when OnUnfocus is
// called.
void Main::Focus(std::function<void()> exitPressed) {
    StopAllControl(&unfocusCallback_);
    HideUI(true);
    if (focus) focus->SetActive(true);
    unfocusCallback_ = std::move(exitPressed);
}

void Main::Unfocus() {
    if (unfocusCallback_) {
        auto callback = unfocusCallback_;
        callback();
    }
}

void Main::OnUnfocus() {
    unfocusCallback_ = nullptr;
    ResumeAllControl(&unfocusCallback_);
    HideUI(false);
    if (focus) focus->SetActive(false);
}

void Main::HideUI(bool hide) {
    if (menuManager) menuManager->HideMenu(hide);
    if (showOthers && others) others->SetActive(!hide);
}

void Main::StopAllControl(const void* holder) {
    if (raycast_) raycast_->End();
    // A holder is listed once however often it stops control, so a single resume releases it.
    if (std::find(controlHolders_.begin(), controlHolders_.end(), holder) == controlHolders_.end())
        controlHolders_.push_back(holder);
    if (world::Player* p = player()) p->pauseControls = true;
}

void Main::ResumeAllControl(const void* holder) {
    std::erase(controlHolders_, holder);
    // With both a focus and the pause menu holding, closing the menu leaves the focus in the list
    // and the player still.
    if (!controlHolders_.empty()) return;
    if (world::Player* p = player()) p->pauseControls = false;
}

void Main::PlayClick() {
    if (menuManager) menuManager->PlayClickSound();
}

void Main::ShowPauseMenu() {
    StopAllControl(&paused);
    if (menuManager) menuManager->ShowMenu("Pause");
    PlayClick();
    paused = true;
}

void Main::HidePauseMenu() {
    ResumeAllControl(&paused);
    if (menuManager) menuManager->Back();
    PlayClick();
    paused = false;
}

// The virtual-reality level.

void Main::EnterVirtualWorld() {
    if (outside) return;
    StopAllControl(&outside);
    // Set before the load starts, so that a second call during loading is ignored.
    outside = true;
    StartSequence(LoadVirtualWorld());
}

Sequence Main::LoadVirtualWorld() {
    // Loaded additively, so the room stays in memory behind the level.
    auto op = engine().scenes().LoadSceneAsync("VR", LoadSceneMode::Additive);
    if (!op) {
        // No level in this build: give control back rather than leave the player stuck.
        outside = false;
        ResumeAllControl(&outside);
        co_return;
    }
    // With activation held back the load counts as ready at 0.9; isDone is awaited only once
    // activation is allowed. The player and the room's UI stay until the level is there.
    op->allowSceneActivation = false;
    while (op->progress < 0.9f) co_await NextFrame();
    op->allowSceneActivation = true;
    while (!op->isDone) co_await NextFrame();
    if (world::Player* p = player()) p->gameObject().SetActive(false);
    HideUI(true);
    if (op->scene) engine().scenes().SetActiveScene(*op->scene);
}

void Main::ExitVirtualWorld() {
    if (!outside) return;
    ResumeAllControl(&outside);
    if (world::Player* p = player()) p->gameObject().SetActive(true);
    HideUI(false);
    outside = false;
}

}  // namespace qx::frame
