// One physics step through the engine's physics layer against the same scene built on Bullet
// directly: 1,000 loose boxes dropped into a closed room, timed over the first seconds while they
// fall, pile up and settle, and again once the pile rests.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using namespace qx::platform;

namespace {

constexpr int kBoxes = 1000;
constexpr int kSteps = 150;  // 3 s of settling
constexpr float kStep = 0.02f;
constexpr float kHalf = 0.25f;  // the boxes are 0.5 m cubes

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

struct Wall {
    Vector3 centre, size;
};

// A 10 x 10 m room, 11 m high, closed on every side.
const std::vector<Wall>& Room() {
    static const std::vector<Wall> walls = {
        {{0, -0.5f, 0}, {12, 1, 12}}, {{0, 11.5f, 0}, {12, 1, 12}}, {{-5.5f, 5.5f, 0}, {1, 11, 12}},
        {{5.5f, 5.5f, 0}, {1, 11, 12}}, {{0, 5.5f, -5.5f}, {12, 11, 1}}, {{0, 5.5f, 5.5f}, {12, 11, 1}},
    };
    return walls;
}

// Ten layers of 10 x 10 boxes, a little apart and a little turned, the same every run.
const std::vector<Pose>& Boxes() {
    static const std::vector<Pose> poses = [] {
        std::vector<Pose> out;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.05f, 0.05f), angle(-15, 15);
        for (int i = 0; i < kBoxes; ++i) {
            const int x = i % 10, z = (i / 10) % 10, y = i / 100;
            Vector3 p(-3.6f + x * 0.8f + jitter(random), 0.6f + y * 0.9f, -3.6f + z * 0.8f + jitter(random));
            out.push_back({p, Euler(angle(random), angle(random), angle(random))});
        }
        return out;
    }();
    return poses;
}

// The scene through the engine: a game object with a box collider (and a body) per box.
struct LayerScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    LayerScene() {
        for (const Wall& w : Room()) {
            GameObject* go = GameObject::Create("Wall");
            go->transform().SetPosition(w.centre);
            go->AddComponent<BoxCollider>().SetSize(w.size);
        }
        for (const Pose& p : Boxes()) {
            GameObject* go = GameObject::Create("Box");
            go->transform().SetPositionAndRotation(p.position, p.rotation);
            go->AddComponent<BoxCollider>().SetSize(Vector3(2 * kHalf));
            go->AddComponent<Rigidbody>();
        }
    }
    void Step() { engine->Tick(kStep); }
};

// The same scene on Bullet itself, set up as the layer sets up its world and bodies.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(kHalf, kHalf, kHalf)};
    std::vector<std::unique_ptr<btBoxShape>> wallShapes;
    std::vector<std::unique_ptr<btRigidBody>> walls;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        const float friction = 0.7745967f;  // a pair's product is 0.6
        for (const Wall& w : Room()) {
            auto shape = std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
            info.m_friction = friction;
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(w.centre.x, w.centre.y, w.centre.z));
            auto object = std::make_unique<btRigidBody>(info);
            world.addRigidBody(object.get());
            wallShapes.push_back(std::move(shape));
            walls.push_back(std::move(object));
        }
        btVector3 inertia;
        box.calculateLocalInertia(1, inertia);
        // The layer's default angular drag of 0.05 per second, as Bullet damping for 0.02 s steps.
        const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
        for (const Pose& p : Boxes()) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
            info.m_friction = friction;
            info.m_linearSleepingThreshold = 0.2f;
            info.m_angularSleepingThreshold = 0.2f;
            info.m_angularDamping = angularDamping;
            info.m_startWorldTransform = btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                                                     btVector3(p.position.x, p.position.y, p.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~RawScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& w : walls) world.removeRigidBody(w.get());
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
};

// Steps 2 to 151 from the drop (the first step builds the layer's bodies; it is left out of both).
template <class Scene>
void Settling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        scene->Step();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) scene->Step();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

// Steps of the pile once it has come down: its boxes keep nudging each other, so it stays awake
// with some 8,500 contact manifolds.
template <class Scene>
void Piled(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 400; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(state.iterations());
}

// Keeps the fastest repetition of each benchmark: on a shared machine that is the one least
// disturbed by others.
struct Ratio : benchmark::ConsoleReporter {
    std::map<std::string, double> best;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.function_name;
            const double t = r.GetAdjustedRealTime();
            if (!best.count(name) || t < best[name]) best[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK_TEMPLATE(Settling, LayerScene)->Name("LayerSettling")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->UseRealTime();
BENCHMARK_TEMPLATE(Settling, RawScene)->Name("BulletSettling")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->UseRealTime();
BENCHMARK_TEMPLATE(Piled, LayerScene)->Name("LayerPiled")->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(3)->UseRealTime();
BENCHMARK_TEMPLATE(Piled, RawScene)->Name("BulletPiled")->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(3)->UseRealTime();

int main(int argc, char** argv) {
    // Repetitions of the two sides take turns, so that a busy spell on the machine hits both.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto get = [&](const char* name) { return reporter.best.count(name) ? reporter.best[name] : 0.0; };
    const double layer = get("LayerSettling"), raw = get("BulletSettling");
    if (layer > 0 && raw > 0) {
        // Fastest repetitions, per iteration in the benchmark's unit (ms here): kSteps steps each.
        std::printf("settling, %d boxes: one step %.3f ms through the layer, %.3f ms on Bullet: %.2fx (goal 1.3x)\n",
                    kBoxes, layer / kSteps, raw / kSteps, layer / raw);
    }
    const double pileLayer = get("LayerPiled"), pileRaw = get("BulletPiled");
    if (pileLayer > 0 && pileRaw > 0) {
        std::printf("the pile, awake: one step %.2f ms through the layer, %.2f ms on Bullet: %.2fx\n", pileLayer / 1000,
                    pileRaw / 1000, pileLayer / pileRaw);
    }
    benchmark::Shutdown();
}
