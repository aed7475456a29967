/*
 * Reapplies fps on each update, calling the setter only when the rate differs.
 */
#include "frame/LockFps.h"

#include "platform/render/Screen.h"

namespace qx::frame {

void LockFps::Update() {
    if (platform::Screen::targetFrameRate() != fps) platform::Screen::SetTargetFrameRate(fps);
}

}  // namespace qx::frame
