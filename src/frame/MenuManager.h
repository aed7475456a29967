#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace qx::platform

namespace qx::frame {

// Screens stacked: showing a menu pushes it, going back pops it, never below the root.
class MenuManager : public platform::Component {
public:
    // Found by their object names; the first is the root.
    std::vector<platform::Ref<platform::GameObject>> menus;
    std::shared_ptr<platform::AudioClip> clickSound;
    bool addSoundToButtons = false;

    void ShowMenu(const std::string& pageName);
    void Back();
    void HideMenu(bool hide);
    void PlayClickSound();

    platform::GameObject* top() const;
    // The name of the menu on top, or "" when none.
    std::string topName() const;
    std::size_t depth() const { return menuStack_.size(); }

    void Start() override;

private:
    bool InStack(const platform::GameObject* menu) const;

    platform::Ref<platform::AudioSource> source_;
    std::vector<platform::Ref<platform::GameObject>> menuStack_;
    std::vector<platform::Subscription> buttonSounds_;
};

// A clickable element that navigates: by name, or back.
class ChangeMenu : public platform::Component {
public:
    enum class Control { Back = 0, ByName = 1 };
    std::string menuName;
    Control control = Control::ByName;

    void Start() override;
    void Click();

private:
    platform::Subscription click_;
};

}  // namespace qx::frame
