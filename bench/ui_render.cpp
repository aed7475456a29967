// One frame's interface drawing under the software renderer (Mesa's llvmpipe on SDL's off-screen
// driver): a busy menu (50 labels, 30 images, a scroll view of rows) over a plain camera, against
// the same frame with the interface hidden. Also counts heap allocations per frame once warmed up:
// there should be none.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "content/ui/UiBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/render/UiRenderPass.h"
#include "platform/ui/render/UiRendering.h"
#include "platform/window/Window.h"

#include "CountingAllocator.h"

using bench::g_allocations;

using namespace qx::platform;
using qx::content::ButtonRole;
using qx::content::TextRole;
using qx::content::UiBuilder;
using qx::content::UiStyle;

namespace {

// Draws a menu scene frame by frame in an off-screen window and compares the frame time and heap
// allocations with the interface shown and hidden. Open sets up the window, the engine, the
// interface pass and the menu, and must succeed before a frame is drawn. Both benchmarks reach the
// one stage through a global pointer and run the same measuring function, which flips the pass's
// hidden flag. The reporter collects times by benchmark name and a global map collects allocation
// counts; main prints both after the run and then takes the stage down.
struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    UiRenderPass* pass = nullptr;
    Texture2D probe{1, 1, TextureFormat::RGB24};
    int texts = 0, images = 0;

    bool Open(std::string& error) {
        // The final 0 means an SDL_VIDEODRIVER already set in the environment wins over this
        // default.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        // With vsync on, presenting could wait for the display's refresh and the measured time
        // would include that wait.
        options.vsync = false;
        window = Window::Open(options, error);
        if (!window) return false;
        engine = std::make_unique<Engine>();
        engine->scenes().CreateScene("Bench");
        EventSystem::Install(*engine);
        pass = &InstallUiRendering(*engine);
        // A process-wide switch rather than a setting of this engine, so main turns it off again
        // at the end.
        UseFontTextMetrics(true);
        GameObject* eye = GameObject::Create("Main Camera");
        auto& camera = eye->AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color(0.1f, 0.12f, 0.16f);
        BuildMenu();
        return true;
    }

    // Ten labels and ten images round a scroll view of twenty rows, each row an image and two
    // labels: 50 labels and 30 images in all (the builder's own outlines and viewport aside).
    void BuildMenu() {
        UiBuilder ui(UiStyle::Menu);
        GameObject* root = GameObject::Attach(UiBuilder::MakeCanvas(UiStyle::Menu, "Busy Menu"));
        auto at = [](GameObject& go, Vector2 anchor, Vector2 size, Vector2 position) {
            static_cast<RectTransform&>(go.transform()).Place(anchor, size, position);
        };
        for (int i = 0; i < 10; ++i) {
            GameObject& tile = ui.AddPanel(*root, "Tile " + std::to_string(i), i % 2 == 0);
            // Anchors step across the width by 0.09, from 0.08 for the first tile to 0.89 for the
            // tenth.
            at(tile, {0.08f + 0.09f * static_cast<float>(i), 0.9f}, {100, 60}, {0, 0});
            ++images;
            Text& label = ui.AddLabel(tile, "Item " + std::to_string(i) + " · Предмет", TextRole::Small);
            static_cast<RectTransform&>(label.transform()).Stretch(6);
            ++texts;
        }
        qx::content::UiScrollList list = ui.AddScrollList(*root, "Rows");
        at(*list.root, {0.5f, 0.42f}, {640, 560}, {0, 0});
        for (int i = 0; i < 20; ++i) {
            // Rows small enough that all but the last show: the view clips that one.
            Button& row = ui.AddListRow(list, "Row " + std::to_string(i) + ": <color=lime>online</color> room");
            UiBuilder::SetSize(row.gameObject(), -1, 27);
            // Striped, so every row's background is drawn.
            row.colors.normalColor = Color(1, 1, 1, i % 2 ? 0.03f : 0.06f);
            row.SetTargetGraphic(row.targetGraphic());
            ++images;
            ++texts;
            Text& size = ui.AddLabel(row.gameObject(), std::to_string(100 + i * 7) + " MB", TextRole::Muted);
            RectTransform& sizeRect = static_cast<RectTransform&>(size.transform());
            sizeRect.Stretch();
            // Pulls the right edge in by 12 units so that the right-aligned size does not touch
            // the row's border.
            sizeRect.SetOffsetMax({-12, 0});
            size.SetAlignment(TextAnchor::MiddleRight);
            ++texts;
        }
    }

    // One frame, waited for: reading a pixel back makes the driver finish drawing.
    void Frame() {
        engine->Tick(1.0 / 60.0);
        // With no render texture active, the pixel is read from the window's own frame, which is
        // the drawing that has to be waited for.
        RenderTexture::SetActive(nullptr);
        probe.ReadPixels(0, 0, 1, 1, 0, 0);
        window->Present();
    }
};

// Points at main's local stage, because benchmark functions receive nothing but their state. It is
// set before the benchmarks run and must not be used after main has reset the engine.
Stage* g_stage = nullptr;
std::map<std::string, double> g_allocationsPerFrame;

void Measure(benchmark::State& state, bool hidden, const char* name) {
    g_stage->pass->hidden = hidden;
    // The flag is set before these frames, so the warm-up runs in the same mode as the
    // measurement. The allocation counter is read only afterwards, which keeps first-use
    // allocations out of the result.
    for (int i = 0; i < 60; ++i) g_stage->Frame();  // shaping, atlas, uploads and pools settle
    const long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        g_stage->Frame();
        ++frames;
    }
    // The average over the timed frames: 30 allocations in 120 frames give 0.25. The check avoids
    // dividing by zero if the loop ran no frame.
    const double perFrame = frames ? static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames) : 0;
    state.counters["allocations/frame"] = perFrame;
    if (!hidden) {
        state.counters["graphics"] = g_stage->pass->lastStats().graphics;
        state.counters["glyphs"] = g_stage->pass->lastStats().glyphs;
        state.counters["quads"] = g_stage->pass->lastStats().quads;
    }
    // The library may call a benchmark several times while it looks for a suitable iteration
    // count; each call overwrites the entry, so the last one is what main prints.
    g_allocationsPerFrame[name] = perFrame;
    // Restores the shared pass, so no later user of the stage inherits a hidden interface.
    g_stage->pass->hidden = false;
}

void BusyMenuFrame(benchmark::State& state) { Measure(state, false, "BusyMenuFrame"); }
void InterfaceHiddenFrame(benchmark::State& state) { Measure(state, true, "InterfaceHiddenFrame"); }

struct Ratio : benchmark::ConsoleReporter {
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The function name leaves out suffixes such as the minimum time, so main can look results
        // up by the plain name. The adjusted time is in the benchmark's own unit, milliseconds
        // here.
        for (const Run& r : runs) ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BusyMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(InterfaceHiddenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Stage stage;
    std::string error;
    if (!stage.Open(error)) {
        std::fprintf(stderr, "no OpenGL context, nothing measured: %s\n", error.c_str());
        // A machine without a usable context ends with success, so a script running the benchmarks
        // does not stop here.
        return 0;
    }
    g_stage = &stage;
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double busy = reporter.ms["BusyMenuFrame"], hidden = reporter.ms["InterfaceHiddenFrame"];
    // Looking up a benchmark that was filtered out on the command line yields 0, and then no ratio
    // is printed.
    if (busy > 0 && hidden > 0) {
        std::printf("busy menu (%d labels, %d images, a scroll view): %.3f ms a frame\n", stage.texts, stage.images, busy);
        std::printf("the same frame with the interface hidden:       %.3f ms a frame\n", hidden);
        std::printf("ratio: %.2fx\n", busy / hidden);
    }
    for (const auto& [name, count] : g_allocationsPerFrame) {
        std::printf("heap allocations per frame in steady state, %s: %.2f\n", name.c_str(), count);
    }
    UseFontTextMetrics(false);
    // The engine goes before the window, since its rendering was set up on the context the window
    // opened.
    stage.engine.reset();
    stage.window.reset();
    benchmark::Shutdown();
    return 0;
}
