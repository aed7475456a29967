/*
 * Ties a case to whichever board sits in its slot. The slot's onChanged event drives
 * MotherboardChanged, which lends or withdraws the case's slot groups and follows the board's
 * power to light the button. Presses of the button are passed on to the board.
 */
#include "component/Case.h"

#include "component/HardwareSlot.h"
#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/render/Renderer.h"

namespace qx::component {

using namespace qx::platform;

void Case::Awake() {
    if (motherboard) changed_ = motherboard->onChanged.Subscribe([this] { MotherboardChanged(); });
    if (button) oldMat = button->sharedMaterial();
}

void Case::OnDestroy() {
    // The board may outlive the case, so the lent groups are withdrawn here.
    if (board_) board_->RemoveExternal(external);
    board_ = nullptr;
}

void Case::Switch() {
    lastNotice_.clear();
    if (motherboard && motherboard->Ready()) {
        if (auto* board = dynamic_cast<component::Motherboard*>(motherboard->Hardware())) {
            board->Switch();
            return;
        }
    }
    frame::Main* main = frame::Main::Instance();
    // In hardcore mode the player gets no hint about the missing board.
    if (!main || main->hardcore) return;
    lastNotice_ = "<color=red>" + frame::Localization::GetText("Motherboard Missing!") + "</color>\n";
    main->FadeText(lastNotice_);
}

const std::string& Case::LastNotice() const {
    // With no notice of the case's own, the last press went to the board, so the board's notice is
    // the one to report.
    if (lastNotice_.empty() && motherboard && motherboard->Ready()) {
        if (auto* board = dynamic_cast<component::Motherboard*>(motherboard->Hardware())) return board->LastNotice();
    }
    return lastNotice_;
}

void Case::MotherboardChanged() {
    if (motherboard && motherboard->Ready()) {
        auto* board = dynamic_cast<component::Motherboard*>(motherboard->Hardware());
        // A repeated event for the same board stops here, so its groups are not added twice.
        if (!board || board == board_.get()) return;
        board_ = board;
        board->AddExternal(external);
        power_ = board->PowerChanged.Subscribe([this](bool on) { UpdatePower(on); });
        return;
    }
    // The board left or broke; the slot still names it during the event.
    Ref<component::Motherboard> board = board_;
    board_ = nullptr;
    if (!board) return;
    // Power goes off before the unsubscribe below, so the change still reaches UpdatePower and the
    // button gets its old material back.
    if (board->Running()) board->PowerOff(false);
    board->RemoveExternal(external);
    power_.Unsubscribe();
}

void Case::UpdatePower(bool on) {
    if (button) button->SetSharedMaterial(on ? onMaterial : oldMat);
}

}  // namespace qx::component
