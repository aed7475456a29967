// The test room's frame under the software renderer (Mesa's llvmpipe on SDL's off-screen driver):
// the room with its two render-target cameras, against the same frame with nothing drawn (every
// camera's mask empty: clears, passes and the frame's bookkeeping only). Also counts heap
// allocations per frame once warmed up: there should be none.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "content/TestRoom.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/Window.h"

#include "CountingAllocator.h"

using bench::g_allocations;

using namespace qx::platform;

namespace {

struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Texture2D probe{1, 1, TextureFormat::RGB24};
    std::vector<std::int32_t> masks;

    bool Open(std::string& error) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.vsync = false;
        window = Window::Open(options, error);
        if (!window) return false;
        engine = std::make_unique<Engine>();
        qx::content::RegisterTestRoom();
        engine->scenes().LoadSceneNow(qx::content::kTestRoomSceneIndex);
        for (Camera* c : RenderWorld::Of(*engine).cameras()) masks.push_back(c->cullingMask);
        return true;
    }
    // One frame, waited for: reading a pixel back makes the driver finish drawing.
    void Frame() {
        engine->Tick(1.0 / 60.0);
        RenderTexture::SetActive(nullptr);
        probe.ReadPixels(0, 0, 1, 1, 0, 0);
        window->Present();
    }
    void DrawNothing(bool nothing) {
        const auto& cameras = RenderWorld::Of(*engine).cameras();
        for (std::size_t i = 0; i < cameras.size(); ++i) cameras[i]->cullingMask = nothing ? 0 : masks[i];
    }
};

Stage* g_stage = nullptr;
double g_allocationsPerFrame = -1;

// Processor time of every thread of the process: the software renderer's own threads included,
// and less swayed by other programs than the wall clock.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Measure(benchmark::State& state, bool nothing) {
    g_stage->DrawNothing(nothing);
    for (int i = 0; i < 30; ++i) g_stage->Frame();  // uploads, shader variants, pools settle
    const long before = g_allocations.load();
    const double cpuBefore = ProcessSeconds();
    std::int64_t frames = 0;
    for (auto _ : state) {
        g_stage->Frame();
        ++frames;
    }
    const double perFrame = frames ? static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames) : 0;
    state.counters["allocations/frame"] = perFrame;
    state.counters["all-threads ms/frame"] = frames ? (ProcessSeconds() - cpuBefore) * 1000.0 / static_cast<double>(frames) : 0;
    if (!nothing) g_allocationsPerFrame = perFrame;
    g_stage->DrawNothing(false);
}

void TestRoomFrame(benchmark::State& state) { Measure(state, false); }
void NothingDrawnFrame(benchmark::State& state) { Measure(state, true); }

struct Ratio : benchmark::ConsoleReporter {
    std::map<std::string, double> ms, cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            ms[r.run_name.function_name] = r.GetAdjustedRealTime();
            auto c = r.counters.find("all-threads ms/frame");
            if (c != r.counters.end()) cpu[r.run_name.function_name] = c->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(TestRoomFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(NothingDrawnFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Stage stage;
    std::string error;
    if (!stage.Open(error)) {
        std::fprintf(stderr, "no OpenGL context, nothing measured: %s\n", error.c_str());
        return 0;
    }
    g_stage = &stage;
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double room = reporter.ms["TestRoomFrame"], empty = reporter.ms["NothingDrawnFrame"];
    if (room > 0 && empty > 0) {
        std::printf("test room with two render-target cameras: %.2f ms a frame\n", room);
        std::printf("the same frame with nothing drawn:        %.2f ms a frame\n", empty);
        std::printf("ratio: %.2fx\n", room / empty);
        const double roomCpu = reporter.cpu["TestRoomFrame"], emptyCpu = reporter.cpu["NothingDrawnFrame"];
        if (roomCpu > 0 && emptyCpu > 0) {
            std::printf("processor time of all threads: %.2f ms against %.2f ms, ratio %.2fx\n", roomCpu, emptyCpu,
                        roomCpu / emptyCpu);
        }
    }
    if (g_allocationsPerFrame >= 0) std::printf("heap allocations per frame in steady state: %.2f\n", g_allocationsPerFrame);
    stage.engine.reset();
    stage.window.reset();
    benchmark::Shutdown();
    return 0;
}
