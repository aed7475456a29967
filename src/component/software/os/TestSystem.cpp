#include "component/software/os/TestSystem.h"

#include "component/Motherboard.h"

namespace qx::component::software::os {

void TestSystem::PowerClicked() {
    if (Motherboard* board = Board()) board->PowerOff(false);
}

void TestSystem::Fault() {
    if (Motherboard* board = Board()) board->PowerOff(false);
}

}  // namespace qx::component::software::os
