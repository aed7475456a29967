// The level's navigation: building the mesh from the level's boxes, one route across the yard,
// and a frame of ten enemies chasing the player.
#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "content/vr/VrScene.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "vr/Enemy.h"
#include "vr/NavMesh.h"
#include "vr/Player.h"
#include "vr/VirtualWorld.h"

using namespace qx;
using namespace qx::platform;

namespace {

// The level on its own, started, with its start-up screen done.
struct Level {
    Engine engine;
    vr::VirtualWorld* world = nullptr;
    Level() {
        content::RegisterContent();
        InstallAudio(engine, AudioBackendKind::Null);
        engine.scenes().LoadSceneNow(content::kVrSceneIndex);
        engine.Tick(0);
        world = vr::VirtualWorld::Instance();
        for (int i = 0; i < 600 && !world->ready; ++i) engine.Tick(1.0 / 60);
    }
};

void BuildMesh(benchmark::State& state) {
    Level level;
    GameObject* root = GameObject::FindByName("Level");
    const vr::NavMesh::Geometry geometry = vr::NavMesh::CollectBoxes(*root);
    for (auto _ : state) benchmark::DoNotOptimize(vr::NavMesh::Build(geometry));
}
BENCHMARK(BuildMesh)->Unit(benchmark::kMillisecond);

void RouteAcrossTheYard(benchmark::State& state) {
    Level level;
    const Vector3 from = level.world->spawnPoints.front();
    const Vector3 to = level.world->player->transform().position();
    for (auto _ : state) benchmark::DoNotOptimize(level.world->navMesh->FindPath(from, to));
}
BENCHMARK(RouteAcrossTheYard)->Unit(benchmark::kMicrosecond);

void FrameWithTenEnemies(benchmark::State& state) {
    Level level;
    // The player waits in the closed alcove: the enemies gather at the barrier, out of range.
    level.world->player->transform().SetPosition(level.world->player->transform().position() + Vector3(0, 0, 23.5f));
    for (int i = 0; i < 60 * 30 && vr::Enemy::count < level.world->maxEnemy; ++i) level.engine.Tick(1.0 / 60);
    for (auto _ : state) level.engine.Tick(1.0 / 60);
    state.counters["enemies"] = vr::Enemy::count;
}
BENCHMARK(FrameWithTenEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
