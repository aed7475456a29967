/*
 * Writes the board's id to the status text at boot and switches the board off on a power press or
 * a fault alike; without a board, nothing happens.
 */
#include "component/software/os/TestSystem.h"

#include "component/Motherboard.h"
#include "platform/core/Format.h"
#include "platform/ui/Text.h"

namespace qx::component::software::os {

void TestSystem::BootSystem() {
    if (status && Board()) status->SetText(platform::Format("Board {0:X8}", Board()->Id()));
}

void TestSystem::PowerClicked() {
    if (Motherboard* board = Board()) board->PowerOff(false);
}

void TestSystem::Fault() {
    if (Motherboard* board = Board()) board->PowerOff(false);
}

}  // namespace qx::component::software::os
