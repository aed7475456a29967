#pragma once

namespace qx::content {

// The resource "Analysis": the frame-time overlay that the settings page's switch shows.
void RegisterAnalysisOverlay();

}  // namespace qx::content
