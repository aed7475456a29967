#pragma once

namespace qx::content {

// The windows of the device manager and the colour settings, and of pong, personalization, the
// video player and the camera. Call before AppWindows::Register.
void RegisterDeviceAppWindows();
void RegisterMediaAppWindows();

}  // namespace qx::content
