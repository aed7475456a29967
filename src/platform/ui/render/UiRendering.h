#pragma once

namespace qx::platform {

class Engine;
class UiRenderPass;

// Turning the interface's drawing on.
//
// InstallUiRendering adds a UiRenderPass to the engine's renderer, owned by the engine; calling it
// again returns the same pass. Without a drawing back end (headless) passes never run, so it is
// harmless there.
//
// Text measure: the toolkit lays text out with an approximation unless told otherwise, which is
// what headless runs and tests keep, so layouts are the same on every machine whatever fonts it
// has. Whoever opens a window (the application, drawing tests) calls UseFontTextMetrics(true) as
// well, so text is laid out with the fonts it is drawn in; the setting is the process's, and
// UseFontTextMetrics(false) puts the approximation back.
UiRenderPass& InstallUiRendering(Engine& engine);
void UseFontTextMetrics(bool enable);
bool fontTextMetricsInUse();

}  // namespace qx::platform
