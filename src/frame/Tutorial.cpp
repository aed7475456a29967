/*
 * Guides the player through building and starting a computer by polling the case and motherboard
 * on a timer. UpdateSteps checks the stages in order and stops at the first unfinished one,
 * passing its checklist to ShowStep, which updates the panel and its animation. Progress is worked
 * out afresh on each tick, so taking a part out again leads back to the earlier step until the
 * tutorial is completed.
 */
#include "frame/Tutorial.h"

#include <memory>

#include "component/Case.h"
#include "component/HardwareSlot.h"
#include "component/Motherboard.h"
#include "component/Storage.h"
#include "component/software/File.h"
#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace qx::frame {

using namespace platform;
using component::HardwareSlot;

namespace {

// An empty list gives false, and so do slots whose Ref is unset.
bool AnyReady(const std::vector<Ref<HardwareSlot>>& slots) {
    for (const Ref<HardwareSlot>& slot : slots) {
        if (slot && slot->Ready()) return true;
    }
    return false;
}

}  // namespace

// The timer runs from the start, but UpdateSteps returns at once until StartTutorial has set its
// flag.
void Tutorial::Start() { InvokeRepeating([this] { UpdateSteps(); }, updateInterval, updateInterval); }

void Tutorial::StartTutorial() {
    if (startButton) startButton->SetActive(false);
    if (tutorial) tutorial->SetActive(true);
    tutorialStarted = true;
}

std::string Tutorial::StepStatus(const std::string& str, bool complete) {
    if (complete) return "<color=lime>\u2714\uFE0F " + str + "</color>";
    return "\u25CF " + str;
}

void Tutorial::ShowStep(const std::string& current, int step) {
    // A step changes only once the panel rests, so each change gets its animation.
    if (animator && !animator->IsInState("Wait")) return;
    if (step != currentStep) {
        // The old text moves to the second label before the trigger, so the animation can show the
        // outgoing and incoming steps together. On the first call currentStep is -1, so step 0
        // counts as a change too.
        if (lastText && currentText) lastText->SetText(currentText->text());
        if (animator) animator->SetTrigger("NextStep");
        currentStep = step;
    }
    // Written even when the step is unchanged, because the ticks within a checklist may have
    // changed.
    if (currentText) currentText->SetText(current);
}

// Looks for a drive whose boot file has exactly the expected content; one match is enough. The
// caller must have checked motherboard, which is used here without a test.
bool Tutorial::Installed() const {
    for (component::Hardware* hardware : motherboard->GetHardwares(component::HardwareType::Drive)) {
        auto* drive = dynamic_cast<component::Storage*>(hardware);
        std::shared_ptr<component::software::File> boot;
        if (drive && drive->TryGetFile("System/boot.bin", boot) && boot && boot->content == "qxos") return true;
    }
    return false;
}

void Tutorial::UpdateSteps() {
    if (!tutorialStarted) return;
    if (tutorialCompleted) {
        ShowStep("You have completed the tutorial", 4);
        return;
    }
    if (!targetCase || !motherboard) return;
    auto GetText = [](std::string_view key) { return Localization::GetText(key); };

    const HardwareSlot* boardSlot = targetCase->Motherboard();
    // The three parts are checked separately before they are combined, so that each checklist line
    // gets its own mark. With board and drive in place but no supply, two lines are ticked and
    // step 0 stays.
    const bool board = boardSlot && boardSlot->Ready();
    const bool drive = AnyReady(targetCase->External().drive);
    const bool supply = AnyReady(targetCase->External().supply);
    if (!(board && drive && supply)) {
        ShowStep("<b>Step 1: Assembly</b>\nInstall the following components into the case (ATX)\n" +
                     StepStatus(GetText("Motherboard") + " (Micro-ATX)", board) + "\n" + StepStatus(GetText("Storage"), drive) +
                     "\n" + StepStatus(GetText("Power Supply"), supply),
                 0);
        return;
    }

    const auto& own = motherboard->external;
    const bool cpu = AnyReady(own.CPU), ram = AnyReady(own.RAM), fan = AnyReady(own.CPU_fan);
    if (!(cpu && ram && fan)) {
        ShowStep("<b>Step 2: Assembly</b>\nInstall the following components onto the motherboard\n" +
                     StepStatus(GetText("Processor"), cpu) + "\n" + StepStatus(GetText("Memory"), ram) + "\n" +
                     StepStatus(GetText("Cooler"), fan),
                 1);
        return;
    }

    // Here it is enough that the Ref to a monitor is set; there is no slot to ask.
    const bool monitor = static_cast<bool>(motherboard->monitor);
    const bool usb = AnyReady(own.usb);
    if (!(monitor && usb)) {
        ShowStep("<b>Step 3: Boot Preparation</b>\n" + StepStatus("Connect the monitor to the motherboard", monitor) + "\n" +
                     StepStatus("Plug the flash drive with the installer into the motherboard", usb),
                 2);
        return;
    }

    // Both must hold on the same tick: a computer that is installed but switched off stays on this
    // step.
    const bool running = motherboard->Running();
    const bool installed = Installed();
    if (running && installed) {
        // The closing message appears on the next tick, through the branch at the top. Once set,
        // the flag also keeps later changes to the computer from bringing a step back.
        tutorialCompleted = true;
        return;
    }
    ShowStep("<b>Step 4: Operating System Installation</b>\n" + StepStatus("Start the computer", running) + "\n" +
                 StepStatus("Install the operating system on an empty disk", installed),
             3);
}

}  // namespace qx::frame
