/*
 * Runs the level from its boot screen to its end. Start launches a timed sequence that types text,
 * widens the camera's view, hands over the controls and starts the repeating spawns. After that
 * the level reacts to calls: damage leads to GameOver, fuel must be complete before the barrier
 * can go, and removing the barrier rebuilds the mesh the enemies walk on. The flags ready, isEnd,
 * fuelDone and closing_ keep these steps in order and stop them from running twice.
 */
#include "vr/VirtualWorld.h"

#include <algorithm>

#include "frame/Main.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"
#include "vr/Enemy.h"
#include "vr/NavMesh.h"
#include "vr/NavMeshAgent.h"
#include "vr/Player.h"

namespace qx::vr {

using namespace qx::platform;

namespace {

constexpr double kTypeInterval = 0.02;  // seconds a character
constexpr float kFarClip = 40;          // metres, once the terrain is "loaded"
constexpr float kFirstSpawn = 5;        // seconds after the level is ready

void Show(const Ref<GameObject>& go, bool visible) {
    if (go) go->SetActive(visible);
}

std::string NoDecimals(float value) { return Format("{0:0}", value); }

}  // namespace

void VirtualWorld::Awake() { instance_ = this; }

void VirtualWorld::OnDestroy() {
    // Clears the pointer only if it is still this object's, since another controller may have
    // taken it over in its own Awake.
    if (instance_ == this) instance_ = nullptr;
}

void VirtualWorld::Start() { StartSequence(StartUp()); }

// One character every kTypeInterval of game time, however long the frames are; done one interval
// after the last.
Sequence VirtualWorld::Type(std::string text) {
    const double start = Time::timeAsDouble();
    for (std::size_t shown = 0; shown < text.size();) {
        // The number of characters due follows from the elapsed time, so a long frame adds several
        // at once: after 0.05 s, 0.05 / 0.02 gives 2, plus 1 makes 3. The cap at the text's length
        // ends the loop.
        const auto due = std::min(text.size(), static_cast<std::size_t>((Time::timeAsDouble() - start) / kTypeInterval) + 1);
        if (infoText && due > shown) {
            // Only the new characters are added to what is on screen, so earlier lines stay.
            // Without infoText nothing is written, but the sequence takes the same time.
            std::string typed = infoText->text();
            typed.append(text, shown, due - shown);
            infoText->SetText(std::move(typed));
        }
        shown = due;
        co_await NextFrame();
    }
    co_await Wait(kTypeInterval);
}

Sequence VirtualWorld::StartUp() {
    // The count is shared by the whole program, so enemies left over from an earlier run of the
    // level would otherwise use up maxEnemy.
    Enemy::count = 0;
    if (engine().scenes().sceneCount() > 1) Show(eventSystem, false);
    ShowHealth();
    if (infoText) infoText->SetText("");
    // With the far plane at 1, nothing further than that from the camera is drawn until the
    // terrain step moves it out.
    if (cam) cam->farClipPlane = 1;

    co_await Type("Initializing system...");
    co_await Wait(1);

    if (infoText) infoText->SetText(infoText->text() + "\n\nLoading terrain...");
    // Keeps the text without its percentage, so each step below replaces the last figure instead
    // of adding another.
    const std::string terrain = infoText ? infoText->text() : std::string();
    if (infoText) infoText->SetText(terrain + "\n[0%]");
    co_await Wait(1);

    for (float t = 0;;) {
        co_await NextFrame();
        t += Time::deltaTime();
        // The climb takes one second of frame time; at t = 0.25 the view reaches 10 metres and the
        // text shows 25%. The frame that reaches 1 leaves here, and the exact end values are set
        // after the loop.
        if (t >= 1) break;
        if (cam) cam->farClipPlane = kFarClip * t;
        if (infoText) infoText->SetText(terrain + "\n[" + NoDecimals(100 * t) + "%]");
    }
    if (cam) cam->farClipPlane = kFarClip;
    if (infoText) infoText->SetText(terrain + "\n[100%]");

    co_await Type("\n\nPreparing...");
    co_await Wait(1);

    if (infoText) infoText->SetText(infoText->text() + "\n\nDone");
    Show(loading, false);
    Show(action, true);
    Show(control, true);
    // Until this is set, Update ignores Cancel, so that button cannot close the level during
    // start-up.
    ready = true;
    if (player) player->pauseControls = false;
    Show(close, true);
    InvokeRepeating([this] { SpawnEnemy(); }, kFirstSpawn, spawnDelay);
    co_await Wait(3);

    // The boot text blinks out.
    for (int i = 0; i < 2; ++i) {
        if (infoText) infoText->gameObject().SetActive(false);
        co_await Wait(0.2);
        if (infoText) infoText->gameObject().SetActive(true);
        co_await Wait(0.2);
    }
    if (infoText) infoText->gameObject().SetActive(false);
}

void VirtualWorld::ShowHealth() {
    if (healthText) healthText->SetText(NoDecimals(health));
}

void VirtualWorld::Update() {
    if (ready && Input::GetButtonDown("Cancel")) Close();
}

void VirtualWorld::Hurt(float value) {
    // Hits after the end are ignored, so health stays as it was and GameOver is not run again from
    // here.
    if (isEnd) return;
    health -= value;
    ShowHealth();
    if (health <= 0) GameOver();
}

void VirtualWorld::GameOver() {
    isEnd = true;
    if (player) player->pauseControls = true;
    Show(control, false);
    Show(end, true);
}

void VirtualWorld::SpawnEnemy() {
    // A turn that is skipped here costs nothing lasting: the repeating call tries again after
    // spawnDelay.
    if (isEnd || Enemy::count >= maxEnemy || !enemyTemplate || spawnPoints.empty()) return;
    const Vector3 at = spawnPoints[static_cast<std::size_t>(Random::Range(0, static_cast<int>(spawnPoints.size())))];
    // Built detached first, so that its agent knows the mesh before it takes its first step.
    std::unique_ptr<GameObject> made = enemyTemplate->Build();
    if (!made) return;
    made->transform().SetPositionAndRotation(at, IdentityRotation());
    // The agent gets a plain pointer while navMesh owns the mesh, which is why RebuildNavMesh has
    // to move the agents over.
    if (auto* agent = made->GetComponent<NavMeshAgent>()) agent->navMesh = navMesh.get();
    GameObject::Attach(std::move(made), nullptr);
}

void VirtualWorld::EnoughFuel() {
    if (fuelDone) return;
    fuelDone = true;
    if (waveParticle) waveParticle->Play();
    if (smokeParticle) smokeParticle->Play();
}

void VirtualWorld::ClearBarrier() {
    // Needs EnoughFuel first. The barrier is hidden before the rebuild because the new mesh is
    // made from the level as it then stands.
    if (!fuelDone) return;
    Show(barrier, false);
    Show(explode, true);
    // The gap it leaves is walkable now, for the enemies too: the alcove was a safe spot.
    RebuildNavMesh();
}

void VirtualWorld::RebuildNavMesh() {
    // About 6 ms for this level, once, under the explosion: not worth a thread.
    if (!levelRoot) return;
    std::shared_ptr<NavMesh> fresh = NavMesh::Build(NavMesh::CollectBoxes(*levelRoot));
    // A failed build keeps the old mesh, and the agents go on using it.
    if (!fresh) return;
    for (NavMeshAgent* agent : FindObjectsOfType<NavMeshAgent>(true)) {
        // Agents are moved before navMesh is replaced, since letting go of the old mesh may free
        // it under them. An agent on some other mesh is left alone.
        if (agent->navMesh == navMesh.get()) agent->navMesh = fresh.get();
    }
    navMesh = std::move(fresh);
}

void VirtualWorld::AddBitcoin() {
    // One pickup in the level: once it is taken there is nothing left to tap.
    if (bitcoin && !bitcoin->activeSelf()) return;
    shop::BitcoinManager::SetBitcoin(shop::BitcoinManager::Bitcoin() + 1);
    shop::BitcoinManager::Save();
    if (source && bitcoinSound) source->PlayOneShot(bitcoinSound);
    Show(bitcoin, false);
    GameServices::Unlock(kAchievement);
}

void VirtualWorld::Close() {
    if (closing_) return;
    // This is never reset, so a second press while the scene is still unloading does nothing.
    closing_ = true;
    SceneManager& scenes = engine().scenes();
    // When the level is the only scene there is no room beneath it to return to, so scene 0 is
    // loaded instead.
    if (scenes.sceneCount() <= 1) {
        scenes.LoadScene(0);
        return;
    }
    Scene* level = gameObject().scene();
    // Two or more scenes are loaded here, so the level names its own; the active scene is just the
    // fallback.
    scenes.UnloadSceneAsync(level ? *level : scenes.GetActiveScene());
    if (frame::Main* main = frame::Main::Instance()) main->ExitVirtualWorld();
}

}  // namespace qx::vr
