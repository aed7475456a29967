/*
 * Opens and closes an animated tip through one animator flag, with its texts translated once in
 * Awake.
 */
#include "frame/TutorialTip.h"

#include "frame/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace qx::frame {

void TutorialTip::Awake() {
    if (continueText) continueText->SetText(Localization::GetText("click to continue") + " >");
    if (title) title->SetText(Localization::GetText("How to Remove Component"));
}

void TutorialTip::JumpTip() {
    // The flag is set before the animator is tested and Continue leaves it set, so later calls do
    // nothing.
    if (played) return;
    played = true;
    if (animator) animator->SetBool("Open", true);
}

void TutorialTip::Continue() {
    if (animator) animator->SetBool("Open", false);
}

}  // namespace qx::frame
