#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class ParticleSystem;
class Template;
class Text;
}  // namespace qx::platform

namespace qx::vr {

class NavMesh;
class Player;

// The level's controller, one while the level exists: its start-up screen, spawning, the player's
// health, the furnace's reward, the barrier, the bitcoin and the way back to the room.
class VirtualWorld : public platform::Component {
public:
    static constexpr const char* kSceneName = "VR";
    static constexpr const char* kAchievement = "achievement_virtual_world";

    static VirtualWorld* Instance() { return instance_; }

    platform::Ref<platform::Text> infoText;
    platform::Ref<platform::Text> healthText;
    platform::Ref<platform::GameObject> loading;
    platform::Ref<platform::GameObject> action;
    platform::Ref<platform::GameObject> close;
    platform::Ref<platform::GameObject> control;
    platform::Ref<platform::GameObject> end;
    platform::Ref<platform::GameObject> barrier;
    platform::Ref<platform::GameObject> explode;
    platform::Ref<platform::GameObject> bitcoin;
    // The level's own pointer events, switched off when the level runs on top of the room (whose
    // events serve both); may be absent.
    platform::Ref<platform::GameObject> eventSystem;

    platform::Ref<Player> player;
    platform::Ref<platform::Camera> cam;
    platform::Ref<platform::ParticleSystem> waveParticle;
    platform::Ref<platform::ParticleSystem> smokeParticle;
    std::shared_ptr<platform::AudioClip> bitcoinSound;
    platform::Ref<platform::AudioSource> source;

    const platform::Template* enemyTemplate = nullptr;
    std::vector<platform::Vector3> spawnPoints;
    float spawnDelay = 2;  // seconds
    int maxEnemy = 10;
    float health = 100;

    bool fuelDone = false;
    bool isEnd = false;
    bool ready = false;

    // The enemies' routes; built by the level before it starts, from the solid boxes under
    // levelRoot, and again when the barrier is gone.
    std::shared_ptr<NavMesh> navMesh;
    platform::Ref<platform::GameObject> levelRoot;

    void Hurt(float value);
    void GameOver();
    void SpawnEnemy();
    void EnoughFuel();
    void ClearBarrier();
    void AddBitcoin();
    void Close();
    // The routes again from levelRoot's boxes as they stand; the agents move onto the new mesh.
    void RebuildNavMesh();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Sequence StartUp();
    platform::Sequence Type(std::string text);
    void ShowHealth();

    static inline VirtualWorld* instance_ = nullptr;
    bool closing_ = false;
};

}  // namespace qx::vr
