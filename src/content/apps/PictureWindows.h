#pragma once

namespace qx::content {

// The windows of the picture apps, the virus and the browser in the "Apps" folder. Call before
// AppWindows::Register.
void RegisterPictureWindows();

void RegisterPaintWindow();
void RegisterAnimatorWindow();
void RegisterVirusWindow();
void RegisterBrowserWindow();

}  // namespace qx::content
