/*
 * Shows one menu page at a time and remembers the way back in menuStack_. ShowMenu pushes a page,
 * Back pops it and shows the one below, and HideMenu switches the top page without changing the
 * stack. ChangeMenu lets a button drive the nearest manager above it.
 */
#include "frame/MenuManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace qx::frame {

using namespace qx::platform;

void MenuManager::Start() {
    source_ = GetComponent<AudioSource>();
    if (addSoundToButtons) {
        // Every button of the scene, hidden ones too.
        if (Scene* scene = gameObject().scene()) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                for (Button* b : root->GetComponentsInChildren<Button>(true))
                    buttonSounds_.push_back(b->onClick.Subscribe([this] { PlayClickSound(); }));
            }
        }
    }
    // The first entry of menus becomes the root page, which Back does not remove.
    menuStack_.clear();
    if (!menus.empty() && menus.front()) menuStack_.push_back(menus.front());
}

bool MenuManager::InStack(const GameObject* menu) const {
    return std::any_of(menuStack_.begin(), menuStack_.end(), [&](const Ref<GameObject>& m) { return m.get() == menu; });
}

GameObject* MenuManager::top() const { return menuStack_.empty() ? nullptr : menuStack_.back().get(); }

std::string MenuManager::topName() const {
    GameObject* t = top();
    return t ? t->name() : std::string();
}

// Pages listed before the match are switched off; later ones only if they are in the stack. With
// Main, Pause and Loading listed and Main open, showing Pause hides Main, pushes Pause and leaves
// Loading untouched. A page already on top is not pushed again.
void MenuManager::ShowMenu(const std::string& pageName) {
    bool found = false;
    for (const Ref<GameObject>& ref : menus) {
        GameObject* menu = ref.get();
        if (!menu) continue;
        if (!found && menu->name() == pageName) {
            if (top() == menu) return;
            menu->SetActive(true);
            menuStack_.push_back(ref);
            found = true;
        } else if (!found) {
            menu->SetActive(false);
        } else if (InStack(menu)) {
            menu->SetActive(false);
        }
    }
}

void MenuManager::Back() {
    // The last page stays, so there is something left to show.
    if (menuStack_.size() <= 1) return;
    if (GameObject* t = top()) t->SetActive(false);
    menuStack_.pop_back();
    if (GameObject* t = top()) t->SetActive(true);
}

void MenuManager::HideMenu(bool hide) {
    if (GameObject* t = top()) t->SetActive(!hide);
}

void MenuManager::PlayClickSound() {
    if (source_ && clickSound) source_->PlayOneShot(clickSound);
}

void ChangeMenu::Start() {
    if (auto* b = GetComponent<Button>()) click_ = b->onClick.Subscribe([this] { Click(); });
}

void ChangeMenu::Click() {
    GameObject* parent = gameObject().parent();
    MenuManager* manager = GetComponentInParent<MenuManager>();
    if (!manager && parent) manager = parent->GetComponentInParent<MenuManager>();
    // A button with no manager above it does nothing.
    if (!manager) return;
    if (control == Control::ByName) manager->ShowMenu(menuName);
    else manager->Back();
}

}  // namespace qx::frame
