// The engine's own costs: one frame with many active components, and resuming many due
// sequences, each against the plain loop that does the same work without the engine.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace qx::platform;

namespace {

// Shared by the five benchmarks and by their item counts, so one pass of each stands for the same
// 10,000 increments and the ratios in main compare equal work.
constexpr int kCount = 10000;

struct Ticker : Component {
    std::uint64_t* sink;
    explicit Ticker(std::uint64_t* s) : sink(s) {}
    void Update() override { ++*sink; }
};

// The loop calls Update through this base, as a virtual call. The virtual destructor is needed
// because the vector deletes each PlainTicker through a PlainBase pointer.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker final : PlainBase {
    std::uint64_t* sink;
    explicit PlainTicker(std::uint64_t* s) : sink(s) {}
    void Update() override { ++*sink; }
};

void EngineFrame(benchmark::State& state) {
    Engine engine;
    std::uint64_t sink = 0;
    for (int i = 0; i < kCount; ++i) GameObject::Create("T")->AddComponent<Ticker>(&sink);
    engine.Tick(1.0 / 60.0);  // Start everything
    // The tick above stays outside the timed loop, so the one-time work of a first frame is not
    // charged to the engine.
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        // Makes the compiler treat the counter as used, so it cannot drop the increments as dead
        // work.
        benchmark::DoNotOptimize(sink);
    }
    // The rate is per component while the reported time stays per frame: 200 iterations count as
    // 2,000,000 items.
    state.SetItemsProcessed(state.iterations() * kCount);
}

void PlainVirtualLoop(benchmark::State& state) {
    std::uint64_t sink = 0;
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainTicker>(&sink));
    // Like the engine's objects, each lives in its own allocation among others.
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Each sequence holds the counter's address itself, as each callback and each bare coroutine does.
struct Waiter : Component {
    // Never finishes: each resume adds one and runs on to the next wait. The first run only
    // reaches the wait and adds nothing.
    Sequence Loop(std::uint64_t* sink) {
        for (;;) {
            co_await NextFrame();
            ++*sink;
        }
    }
};

void DueSequences(benchmark::State& state) {
    Engine engine;
    std::uint64_t sink = 0;
    GameObject* host = GameObject::Create("Host");
    auto& waiter = host->AddComponent<Waiter>();
    // One component hosts all the sequences, so the timed ticks differ from EngineFrame in
    // resuming 10,000 coroutines rather than updating 10,000 components.
    for (int i = 0; i < kCount; ++i) waiter.StartSequence(waiter.Loop(&sink));
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void PlainCallbacks(benchmark::State& state) {
    std::uint64_t sink = 0;
    std::vector<std::function<void()>> callbacks;
    for (int i = 0; i < kCount; ++i) callbacks.emplace_back([&sink] { ++sink; });
    for (auto _ : state) {
        for (auto& c : callbacks) c();
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The floor under any scheduler: the same loop as a bare coroutine that queues itself for the next
// round, with no owner, no stop and no check that it still lives.
struct BareTask {
    struct promise_type {
        // BareTask is a plain holder with no destructor of its own, so dropping it leaves the
        // coroutine alive. Whoever copied the handle has to destroy it.
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Calling BareLoop therefore only creates the coroutine; its body starts with the first
        // resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// An awaiter made inside BareLoop cannot see the benchmark's locals, so the queue is reached
// through this pointer. It must be set before the first resume and stay valid until the last.
std::vector<std::coroutine_handle<>>* g_bareQueue = nullptr;

struct BareNextRound {
    bool await_ready() const noexcept { return false; }
    // The coroutine already counts as suspended here, so its handle may be queued. Returning void
    // hands control back to the loop that resumed it.
    void await_suspend(std::coroutine_handle<> h) const { g_bareQueue->push_back(h); }
    void await_resume() const noexcept {}
};

BareTask BareLoop(std::uint64_t* sink) {
    for (;;) {
        co_await BareNextRound{};
        ++*sink;
    }
}

void BareCoroutines(benchmark::State& state) {
    std::uint64_t sink = 0;
    std::vector<std::coroutine_handle<>> queued, due;
    // Keeps every handle for the clean-up, apart from the two queues whose contents change each
    // round.
    std::vector<std::coroutine_handle<>> frames;
    g_bareQueue = &queued;
    for (int i = 0; i < kCount; ++i) {
        std::coroutine_handle<> h = BareLoop(&sink).handle;
        frames.push_back(h);
        // Runs to the first wait, which puts the handle in the queue; the counter is still 0.
        h.resume();
    }
    for (auto _ : state) {
        // Resumed coroutines push themselves into queued while due is being walked. With a single
        // vector those pushes could reallocate it under the iterator.
        due.swap(queued);
        for (std::coroutine_handle<> h : due) h.resume();
        // Has to be empty before the next swap, or the handles already run would return as queued
        // and be resumed twice. Clearing keeps the capacity, so later rounds reuse the memory.
        due.clear();
        benchmark::DoNotOptimize(sink);
    }
    // The loops never end, so their frames are freed only here, while each is suspended at its
    // wait.
    for (std::coroutine_handle<> h : frames) h.destroy();
    g_bareQueue = nullptr;
    state.SetItemsProcessed(state.iterations() * kCount);
}

struct Ratio : benchmark::ConsoleReporter {
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        // No benchmark here sets a unit, so the time is in the library's default, nanoseconds.
        // Main looks the entries up by these same names.
        for (const Run& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(EngineFrame);
BENCHMARK(PlainVirtualLoop);
BENCHMARK(DueSequences);
BENCHMARK(PlainCallbacks);
BENCHMARK(BareCoroutines);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives 0 when either side did not run, for instance because a filter left it out. Otherwise
    // 60,000 ns against 30,000 ns gives 2.00.
    auto ratio = [&](const char* a, const char* b) {
        if (!reporter.ns.count(a) || !reporter.ns.count(b) || reporter.ns[b] <= 0) return 0.0;
        return reporter.ns[a] / reporter.ns[b];
    };
    std::printf("frame with %d components / plain virtual loop: %.2fx (goal 2x)\n", kCount,
                ratio("EngineFrame", "PlainVirtualLoop"));
    std::printf("%d due sequences / plain callbacks: %.2fx (goal 3x)\n", kCount, ratio("DueSequences", "PlainCallbacks"));
    std::printf("the same loop as bare coroutines, with no engine / plain callbacks: %.2fx\n",
                ratio("BareCoroutines", "PlainCallbacks"));
    benchmark::Shutdown();
}
