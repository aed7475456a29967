#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qx::platform {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace qx::platform

namespace qx::component {
class Case;
class Motherboard;
}  // namespace qx::component

namespace qx::frame {

// The tutorial room's guide: twice a second it looks at the prepared case and board and shows
// the first step not yet done, with a checklist of what that step needs.
class Tutorial : public platform::Component {
public:
    platform::Ref<platform::GameObject> startButton;
    platform::Ref<platform::GameObject> tutorial;  // the guide panel
    platform::Ref<component::Motherboard> motherboard;
    platform::Ref<component::Case> targetCase;
    platform::Ref<platform::Animator> animator;  // rests in "Wait"; trigger "NextStep"
    platform::Ref<platform::Text> lastText;
    platform::Ref<platform::Text> currentText;
    int currentStep = -1;
    bool tutorialStarted = false;
    bool tutorialCompleted = false;
    float updateInterval = 0.5f;

    void Start() override;
    void StartTutorial();
    void UpdateSteps();
    void ShowStep(const std::string& current, int step);
    static std::string StepStatus(const std::string& str, bool complete);

private:
    bool Installed() const;
};

}  // namespace qx::frame
