/*
 * Passes a tap on to Main, and does nothing without one.
 */
#include "vr/Receiver.h"

#include "frame/Main.h"

namespace qx::vr {

void VirtualWorldEntry::Hit() {
    if (frame::Main* main = frame::Main::Instance()) main->EnterVirtualWorld();
}

}  // namespace qx::vr
