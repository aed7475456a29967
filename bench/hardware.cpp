// 50 running computers of the basic kit in one room (processor, cooler, two memory modules with
// lights, graphics card, supply, light strip, all through their slots): what their heat, power and
// light models cost per fixed step, as a fraction of the 20 ms step. Measured as one step of the
// whole room with the models running, against the same room with those components switched off.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "component/CPU.h"
#include "component/Case.h"
#include "component/Cooler.h"
#include "component/FanSpin.h"
#include "component/HardwareSlot.h"
#include "component/Led.h"
#include "component/Motherboard.h"
#include "component/Supply.h"
#include "content/Content.h"
#include "content/ModelBuilder.h"
#include "frame/Main.h"
#include "platform/audio/Audio.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace qx::platform;
using namespace qx::component;

namespace {

constexpr int kComputers = 50;
constexpr float kStep = 0.02f;  // s, the fixed step

// One room serves both benchmarks. The engine is declared first and so destroyed last; models and
// leds only borrow pointers to components and free nothing.
struct Room {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<Component*> models;  // what the switched-off run disables
    std::vector<Led*> leds;

    Room() {
        qx::content::RegisterContent();
        InstallAudio(*engine, AudioBackendKind::Null);
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({40, 1, 40});
        GameObject::Create("Main")->AddComponent<qx::frame::Main>();
        engine->Tick(kStep);
        // Ten computers to a row, 2.6 apart, with rows 3 apart. Number 49 lands in column 9 of row
        // 4, at x = -12 + 23.4 = 11.4 and z = -6 + 12 = 6, still on the 40 by 40 floor.
        for (int i = 0; i < kComputers; ++i) Build(Vector3(-12.0f + (i % 10) * 2.6f, 0, -6.0f + (i / 10) * 3.0f));
        engine->Advance(3, kStep);  // settle, and let the lights and fans get going
        // The lists are filled once, after all the computers are built. A component added later
        // would keep running in the switched-off benchmark.
        for (auto* c : FindAll<CPU>()) models.push_back(c);
        for (auto* c : FindAll<Cooler>()) models.push_back(c);
        for (auto* c : FindAll<FanSpin>()) models.push_back(c);
        // Kept apart from models because SetModels switches lights through UpdatePower instead of
        // disabling the component.
        leds = FindAll<Led>();
    }

    template <class T>
    std::vector<T*> FindAll() {
        return FindObjectsOfType<T>();
    }

    // The named object must carry a T, because the pointer found is dereferenced at once.
    template <class T>
    T& Spawn(const std::string& spawnId, Vector3 at) {
        GameObject* go = engine->Instantiate("Components/" + spawnId, at, IdentityRotation());
        return *go->GetComponent<T>();
    }

    // Straight into the slot's held pose; the next step's trigger entry takes it.
    void Fit(qx::world::Item& item, Slot& slot) {
        item.transform().SetPositionAndRotation(slot.HeldPosition(item), slot.HeldRotation());
        // Covers two fixed steps of 0.02 s, so the slot has had its trigger step before isUsing is
        // read.
        engine->Advance(0.04, kStep);
        // Only reports the refusal; the build goes on, so output on stderr means the room measured
        // is not the full one.
        if (!slot.isUsing) std::fprintf(stderr, "%s was not taken\n", item.spawnId.c_str());
    }

    // Order matters: the board goes into the case first, then the processor, cooler, memory and
    // graphics card into the board's slots, and the supply and light bar into the case's. Only the
    // complete computer is switched on.
    void Build(Vector3 at) {
        auto& computerCase = Spawn<Case>("BasicCase", at);
        auto& board = Spawn<Motherboard>("BasicBoard", at + Vector3(0, 0, 1));
        Fit(board, *computerCase.motherboard);
        Fit(Spawn<CPU>("BasicCPU", at + Vector3(0.5f, 0, 1)), *board.external.CPU[0]);
        Fit(Spawn<Cooler>("BasicCooler", at + Vector3(0.8f, 0, 1)), *board.external.CPU_fan[0]);
        for (int r = 0; r < 2; ++r) {
            auto& ram = Spawn<Hardware>("BasicRAM", at + Vector3(1.1f + 0.2f * r, 0, 1));
            // Adds a light only when the module has none, so each module ends up with one to model
            // either way.
            if (!ram.GetComponent<Led>()) {
                auto& led = ram.gameObject().AddComponent<Led>();
                led.lightRenderer = &qx::content::ModelBuilder::RendererOf(ram.gameObject(), "Led", "bench");
            }
            Fit(ram, *board.external.RAM[static_cast<std::size_t>(r)]);
        }
        Fit(Spawn<Hardware>("BasicGPU", at + Vector3(0.5f, 0, 1.5f)), *board.external.GPU[0]);
        Fit(Spawn<Supply>("BasicSupply", at + Vector3(1.0f, 0, 1.5f)), *computerCase.external.supply[0]);
        Fit(Spawn<Hardware>("LightBar", at + Vector3(1.4f, 0, 1.5f)), *computerCase.external.output[0]);
        computerCase.Switch();
        if (!board.Running()) std::fprintf(stderr, "a computer did not start: %s\n", board.LastNotice().c_str());
    }

    // The computers stay assembled in both runs and only these components change state, so what
    // the rest of the room costs is in both times and cancels in the subtraction.
    void SetModels(bool on) {
        for (Component* c : models) c->SetEnabled(on);
        for (Led* led : leds) led->UpdatePower(on);
    }
};

// Built on the first call and kept until the program exits, so every repetition steps the same 50
// computers.
Room& TheRoom() {
    static Room room;
    return room;
}

void Step(benchmark::State& state, bool models) {
    Room& room = TheRoom();
    room.SetModels(models);
    for (auto _ : state) room.engine->Tick(kStep);
    // Switched back on because repetitions of both benchmarks share the room and may run in any
    // order.
    room.SetModels(true);
}

void WithModels(benchmark::State& state) { Step(state, true); }
void WithoutModels(benchmark::State& state) { Step(state, false); }

class Best : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;  // fastest repetition of each, per step
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Repetitions also produce summary rows such as the mean and the standard deviation.
            // Without this test a small deviation would pass for the fastest time.
            if (r.run_type != Run::RT_Iteration) continue;
            // The full benchmark name also carries the iteration and repetition settings; main
            // looks up the bare function name.
            const std::string name = r.run_name.function_name;
            const double t = r.GetAdjustedRealTime();
            if (!ns.count(name) || t < ns[name]) ns[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// A fixed count makes each repetition advance the room by the same time: 200 steps of 0.02 s are 4
// simulated seconds.
BENCHMARK(WithModels)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(7)->UseRealTime();
BENCHMARK(WithoutModels)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(7)->UseRealTime();

int main(int argc, char** argv) {
    // A copy, because argv has no room for another argument.
    std::vector<char*> args(argv, argv + argc);
    // Mixes the repetitions of both benchmarks, so a slow spell of the machine is less likely to
    // fall on one side only. It is a writable array because the argument list holds char pointers.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Builds the room before the first benchmark is started rather than within it.
    TheRoom();
    Best reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ns.count("WithModels") && reporter.ns.count("WithoutModels")) {
        const double with = reporter.ns["WithModels"], without = reporter.ns["WithoutModels"];
        // When the models cost less than the noise, the run with them can come out faster; the
        // cost is then taken as 0 instead of negative. The step is 20,000 µs, so a difference of
        // 300 µs prints as 1.50%.
        const double cost = with > without ? with - without : 0;  // µs per step
        std::printf("%d running computers: a step takes %.1f us with their heat, power and light models and %.1f us "
                    "without: the models cost %.1f us, %.2f%% of the %.0f ms step (goal under 2%%)\n",
                    kComputers, with, without, cost, 100.0 * cost / (kStep * 1e6), kStep * 1000);
    }
    benchmark::Shutdown();
}
