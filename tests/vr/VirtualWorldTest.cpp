/*
 * Exercises a virtual level from start-up to game over: the boot text, enemy spawning and
 * explosions, the furnace that opens the way, the single bitcoin, and the player's tapping and
 * walking. A rig builds the level in code with bare panels and one spawn point, and most tests
 * first run frames until the level is ready, because that is when the controls are released and
 * the spawn clock starts. Time then moves only by explicit steps, so delays are checked just
 * before and just after they are due. Enemies are counted both as live objects and through a
 * static counter, and the two must agree.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/services/GameServices.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"
#include "support/World.h"
#include "vr/Enemy.h"
#include "vr/Furnace.h"
#include "vr/Player.h"
#include "vr/Receiver.h"
#include "vr/VirtualWorld.h"
#include "world/InputManager.h"

using namespace qx;
using namespace qx::platform;

namespace {

// The typed part is a prefix of the final text; the percentage line is added after it and
// rewritten while progress runs.
constexpr const char* kBoot = "Initializing system...\n\nLoading terrain...";
constexpr const char* kFinal = "Initializing system...\n\nLoading terrain...\n[100%]\n\nPreparing...\n\nDone";

const Template& PlainEnemy() {
    // Registered on the first call and kept for the whole process, so the address each rig stores
    // in its level stays valid.
    static const Template& t = Resources::Register("Test/VR Enemy", [] {
        auto go = GameObject::Make("Enemy");
        go->AddComponent<vr::Enemy>();
        return go;
    });
    return t;
}

// The level's controller with its labels and panels, a player and one spawn point; no geometry.
struct LevelRig {
    test::World world;
    vr::Player* player = nullptr;
    vr::VirtualWorld* level = nullptr;
    Text* info = nullptr;
    Text* health = nullptr;
    Camera* cam = nullptr;
    GameObject *loading, *action, *control, *close, *end, *barrier, *explode, *bitcoin;

    // The starting state of a panel matters: the tests look for it to flip, so a panel that begins
    // in its expected end state would prove nothing.
    GameObject* Panel(const char* name, bool shown) {
        GameObject* go = world.Create(name);
        go->SetActive(shown);
        return go;
    }

    LevelRig() {
        // The null backend lets the level play its sounds on a machine without an audio device.
        InstallAudio(world.engine(), AudioBackendKind::Null);
        GameObject* body = world.Create("Player");
        body->SetTag("Player");
        GameObject* mount = world.Create("Camera", &body->transform());
        cam = &mount->AddComponent<Camera>();
        player = &body->AddComponent<vr::Player>();
        player->cam = &mount->transform();
        // The player starts with paused controls, and the level has to release them when start-up
        // ends.
        player->pauseControls = true;
        info = &GameObject::Create<RectTransform>("Boot Text")->AddComponent<Text>();
        health = &GameObject::Create<RectTransform>("Health")->AddComponent<Text>();
        loading = Panel("Loading", true);
        action = Panel("Action", false);
        control = Panel("Control", false);
        close = Panel("Close", false);
        end = Panel("End", false);
        barrier = Panel("Barrier", true);
        explode = Panel("Explode", false);
        bitcoin = Panel("Bitcoin", true);
        GameObject* go = world.Create("Virtual World");
        level = &go->AddComponent<vr::VirtualWorld>();
        level->infoText = info;
        level->healthText = health;
        level->loading = loading;
        level->action = action;
        level->control = control;
        level->close = close;
        level->end = end;
        level->barrier = barrier;
        level->explode = explode;
        level->bitcoin = bitcoin;
        level->player = player;
        level->cam = cam;
        GameObject* effects = world.Create("Effects");
        level->waveParticle = &effects->AddComponent<ParticleSystem>();
        level->smokeParticle = &world.Create("Smoke")->AddComponent<ParticleSystem>();
        // Both effects are stopped and emptied, so finding them playing later shows that the level
        // started them.
        level->waveParticle->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        level->smokeParticle->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        level->enemyTemplate = &PlainEnemy();
        level->spawnPoints = {{3, 0, 3}};
    }

    // Until the start-up screen is done.
    void Boot() {
        // The cap is 1000 frames, about 16.7 s, so a start-up that never finishes fails here and
        // does not hang. The assertion returns from this helper only, not from the test that
        // called it.
        for (int i = 0; i < 1000 && !level->ready; ++i) world.Frame();
        ASSERT_TRUE(level->ready);
    }
    std::size_t Enemies() const { return FindObjectsOfType<vr::Enemy>().size(); }
};

}  // namespace

TEST(VirtualWorld, StartUpTypesItsBootTextAndWidensTheViewWithTheProgress) {
    LevelRig rig;
    struct Sample {
        double time;
        std::string text;
        float farClip;
    };
    std::vector<Sample> samples;
    double t = 0;
    // One sample is taken per frame. The time is summed by hand at 1/60 s, the length of a default
    // frame.
    for (int i = 0; i < 60 * 6 && !rig.level->ready; ++i) {
        rig.world.Frame();
        t += 1.0 / 60;
        samples.push_back({t, rig.info->text(), rig.cam->farClipPlane});
    }
    ASSERT_TRUE(rig.level->ready);
    EXPECT_EQ(rig.info->text(), kFinal);

    // The first line comes a character at a time, about one every 0.02 s.
    std::size_t grew = 0, longest = 0;
    double typed = 0;
    // The first line has 22 characters, so the loop ends at the first sample that goes beyond it.
    for (std::size_t i = 1; i < samples.size() && samples[i].text.size() <= 22; ++i) {
        if (samples[i].text.size() > samples[i - 1].text.size()) ++grew;
        longest = std::max(longest, samples[i].text.size() - samples[i - 1].text.size());
        if (samples[i].text == "Initializing system..." && typed == 0) typed = samples[i].time;
    }
    EXPECT_GT(grew, 15u);
    // A frame of about 0.017 s is shorter than the 0.02 s per character, so one new character is
    // normal and two leave room for timing.
    EXPECT_LE(longest, 2u);
    // 22 characters at 0.02 s each take 0.44 s.
    EXPECT_NEAR(typed, 0.44, 0.05);

    // Far clip: 1 while the text says 0%, 40 t during the progress second with the matching
    // percentage, 40 once the text says 100%.
    const std::string boot = kBoot;
    int during = 0;
    for (const Sample& s : samples) {
        // The percentage line begins with a line break and a bracket, two characters, so a shorter
        // text holds no number yet and the view must still be at its start value.
        if (s.text.size() < boot.size() + 2) {
            EXPECT_FLOAT_EQ(s.farClip, 1) << s.text;
            continue;
        }
        // Zero is compared with the whole text, but 100 only with its beginning, because more
        // lines follow it while the far clip stays at 40.
        if (s.text == boot + "\n[0%]") {
            EXPECT_FLOAT_EQ(s.farClip, 1);
        } else if (s.text.rfind(boot + "\n[100%]", 0) == 0) {
            EXPECT_FLOAT_EQ(s.farClip, 40);
        } else {
            ++during;
            // Parsing starts behind the bracket and stops at the percent sign. A far clip of 14.8
            // gives 14.8 / 40 * 100 = 37, so the text must say 37%; the tolerance covers rounding
            // to a whole percent.
            const int percent = std::stoi(s.text.substr(boot.size() + 2));
            EXPECT_NEAR(percent, s.farClip / 40 * 100, 0.51f) << s.text;
            EXPECT_GT(s.farClip, 0);
            EXPECT_LT(s.farClip, 40);
        }
    }
    EXPECT_GE(during, 50) << "a second of frames";

    // Ready: the loading screen gives way to the play controls.
    EXPECT_FALSE(rig.loading->activeSelf());
    EXPECT_TRUE(rig.action->activeSelf());
    EXPECT_TRUE(rig.control->activeSelf());
    EXPECT_TRUE(rig.close->activeSelf());
    EXPECT_FALSE(rig.player->pauseControls);
    EXPECT_EQ(rig.health->text(), "100");

    // Three seconds on, the text blinks twice and stays hidden.
    std::vector<bool> shown{rig.info->gameObject().activeSelf()};
    for (int i = 0; i < 60 * 5; ++i) {
        rig.world.Frame();
        if (rig.info->gameObject().activeSelf() != shown.back()) shown.push_back(!shown.back());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST(VirtualWorld, SpawnsFromFiveSecondsOnAndNeverMoreThanMaxEnemy) {
    LevelRig rig;
    rig.Boot();
    // The first enemy is due 5 s after the level is ready, and the next about 2 s later: none at
    // 4.9 s, one at 5.1 s, two at 7.1 s.
    rig.world.Advance(4.9);
    EXPECT_EQ(rig.Enemies(), 0u);
    rig.world.Advance(0.2);
    EXPECT_EQ(rig.Enemies(), 1u);
    EXPECT_EQ(vr::Enemy::count, 1);
    rig.world.Advance(2);
    EXPECT_EQ(rig.Enemies(), 2u);

    // At one enemy every 2 s the tenth comes about 23 s in. This runs to 47 s, so it is the limit
    // that holds the number at ten.
    rig.world.Advance(40);
    EXPECT_EQ(vr::Enemy::count, 10);
    EXPECT_EQ(rig.Enemies(), 10u);
    // Spawned upright at the spawn point.
    vr::Enemy* one = FindObjectsOfType<vr::Enemy>().front();
    EXPECT_EQ(one->transform().position(), Vector3(3, 0, 3));
    EXPECT_EQ(one->transform().rotation(), IdentityRotation());

    one->Die();
    rig.world.Frame();
    EXPECT_EQ(vr::Enemy::count, 9);
    EXPECT_EQ(rig.Enemies(), 9u);
    // The death made room under the limit, and 2.1 s is just longer than one spawn interval, so
    // exactly one replacement arrives.
    rig.world.Advance(2.1);
    EXPECT_EQ(rig.Enemies(), 10u);
    EXPECT_EQ(vr::Enemy::count, 10);
}

TEST(VirtualWorld, HealthReachingExactlyZeroEndsTheGameAndLaterDamageIsIgnored) {
    LevelRig rig;
    rig.Boot();
    // 100 - 40.4 leaves 59.6, which the label shows rounded as 60. The next hit takes exactly that
    // rest, so the end condition has to include zero.
    rig.level->Hurt(40.4f);
    EXPECT_EQ(rig.health->text(), "60");
    EXPECT_FALSE(rig.level->isEnd);
    rig.level->Hurt(59.6f);
    EXPECT_FLOAT_EQ(rig.level->health, 0);
    EXPECT_EQ(rig.health->text(), "0");
    EXPECT_TRUE(rig.level->isEnd);
    EXPECT_TRUE(rig.player->pauseControls);
    EXPECT_FALSE(rig.control->activeSelf());
    EXPECT_TRUE(rig.end->activeSelf());

    rig.level->Hurt(25);
    EXPECT_FLOAT_EQ(rig.level->health, 0);
    EXPECT_EQ(rig.health->text(), "0");
    // Nothing spawns once the game is over.
    rig.world.Advance(20);
    EXPECT_EQ(rig.Enemies(), 0u);
}

TEST(Enemy, ExplosionHurtsThePlayerByDistance) {
    struct Case {
        float distance;
        float damage;
    };
    // Damage falls in a straight line from 200 at the centre to 0 at 10 m: 200 * (1 - 2.5 / 10) =
    // 150. The last case shows that it does not turn negative farther out.
    for (Case c : {Case{0, 200}, Case{2.5f, 150}, Case{5, 100}, Case{9.99f, 0.2f}, Case{10, 0}, Case{14, 0}}) {
        LevelRig rig;
        // Raised from 100 so that even the full 200 damage leaves the game running and the loss
        // can be read off.
        rig.level->health = 1000;
        rig.Boot();
        GameObject* go = rig.world.engine().Instantiate(PlainEnemy(), Vector3(0, 0, 0), IdentityRotation());
        // A Ref can still be tested after the enemy is destroyed, where a plain pointer would
        // dangle.
        Ref<vr::Enemy> enemy(go->GetComponent<vr::Enemy>());
        rig.player->transform().SetPosition({c.distance, 0, 0});
        enemy->ExplodeRange(true);
        // The countdown lasts 2 s, so 1.9 s is still before the blast and 2.1 s after it. That is
        // also well short of the first spawn at 5 s, so no other enemy upsets the counts.
        rig.world.Advance(1.9);
        EXPECT_FLOAT_EQ(rig.level->health, 1000) << "still counting down at " << c.distance;
        rig.world.Advance(0.2);
        EXPECT_NEAR(rig.level->health, 1000 - c.damage, 0.01f) << "at " << c.distance << " m";
        EXPECT_TRUE(!enemy || enemy->isDie);
        rig.world.Frame();
        EXPECT_EQ(rig.Enemies(), 0u);
        EXPECT_EQ(vr::Enemy::count, 0);
    }
}

TEST(Enemy, APlayerWhoLeftTheRangeInTimeIsNotHurt) {
    LevelRig rig;
    rig.Boot();
    GameObject* go = rig.world.engine().Instantiate(PlainEnemy(), Vector3(0, 0, 0), IdentityRotation());
    Ref<vr::Enemy> enemy(go->GetComponent<vr::Enemy>());
    rig.player->transform().SetPosition({2, 0, 0});
    enemy->ExplodeRange(true);
    rig.world.Advance(1);
    enemy->ExplodeRange(false);
    // Coming back does not start a second countdown.
    enemy->ExplodeRange(true);
    enemy->ExplodeRange(false);
    // 2.2 s have now passed since the first call, so the enemy has blown up. The player was never
    // moved from 2 m, where the damage would be 160; the range flag alone spares them.
    rig.world.Advance(1.2);
    EXPECT_FLOAT_EQ(rig.level->health, 100);
    EXPECT_FALSE(enemy);
}

TEST(Enemy, TapsTakeTenToNineteenAndTheLastOneKillsIt) {
    LevelRig rig;
    rig.Boot();
    GameObject* go = rig.world.engine().Instantiate(PlainEnemy(), Vector3(0, 0, 0), IdentityRotation());
    Ref<vr::Enemy> enemy(go->GetComponent<vr::Enemy>());
    enemy->mat = Material::Create("Wireframe");
    enemy->mat->SetColor("_LineColor", Color::white());
    float before = enemy->health;
    enemy->Hurt();
    EXPECT_GE(before - enemy->health, 10);
    EXPECT_LE(before - enemy->health, 19);
    // The red must be there as soon as Hurt returns, before any frame has run.
    EXPECT_EQ(enemy->mat->GetColor("_LineColor"), Color(1, 0, 0, 1));
    rig.world.Advance(0.55);
    EXPECT_EQ(enemy->mat->GetColor("_LineColor"), Color(1, 1, 1, 1)) << "the last white of three flashes";
    rig.world.Advance(0.1);
    EXPECT_EQ(enemy->mat->GetColor("_LineColor"), Color(1, 1, 1, 1));
    int taps = 1;
    // One tap was already made above, hence the count starting at 1. The limit of 20 ends the loop
    // if the enemy never dies.
    while (enemy && !enemy->isDie && taps < 20) {
        before = enemy->health;
        enemy->Hurt();
        ++taps;
        if (!enemy->isDie) {
            EXPECT_GT(enemy->health, 0);
        }
    }
    EXPECT_TRUE(enemy->isDie);
    EXPECT_LE(enemy->health, 0);
    // The bounds fit a starting health of 100: five taps of 19 take only 95, so at least six are
    // needed, and ten taps of 10 are always enough.
    EXPECT_GE(taps, 6);
    EXPECT_LE(taps, 10);
    // The counter drops at the moment of death, while the object lasts until the next frame. The
    // extra tap below must not lower it a second time.
    EXPECT_EQ(vr::Enemy::count, 0);
    enemy->Hurt();  // a tap on a dying enemy changes nothing
    EXPECT_EQ(vr::Enemy::count, 0);
    rig.world.Frame();
    EXPECT_FALSE(enemy);
}

TEST(Furnace, TwoDeliveriesSpeedTheWheelTheThirdOpensTheWayAndLaterOnesOnlyGlow) {
    LevelRig rig;
    rig.Boot();
    GameObject* go = rig.world.Create("Furnace");
    auto& furnace = go->AddComponent<vr::Furnace>();
    furnace.fire = &rig.world.Create("Fire")->AddComponent<ParticleSystem>();
    furnace.fire->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    furnace.wheel = &rig.world.Create("Wheel")->transform();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 4; ++i) {
        GameObject* crate = CreatePrimitive(PrimitiveType::Cube, "Crate");
        // Each crate gets its own material, starting blue, so its change to red can be followed
        // separately.
        crate->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Wireframe"));
        crate->GetComponent<MeshRenderer>()->material()->SetColor("_LineColor", Color(0, 0, 1, 1));
        crates.push_back(crate);
    }
    const float dt = 1.0f / 60;
    // A frame has to run before the first delivery, because the push given to the wheel is scaled
    // by the frame time: 50 / 60, about 0.83, per delivery.
    rig.world.Frame(dt);
    furnace.Deliver(*crates[0]);
    EXPECT_TRUE(furnace.fire->isPlaying());
    EXPECT_NEAR(furnace.direction.y, dt * 50, 1e-5f);
    rig.world.Frame(dt);
    furnace.Deliver(*crates[1]);
    EXPECT_NEAR(furnace.direction.y, dt * 100, 1e-5f);
    EXPECT_FALSE(rig.level->fuelDone);
    // Before the way is open, the barrier stays.
    rig.level->ClearBarrier();
    EXPECT_TRUE(rig.barrier->activeSelf());
    EXPECT_FALSE(rig.explode->activeSelf());

    // The third delivery opens the way and leaves the wheel's speed at the value reached after
    // two.
    furnace.Deliver(*crates[2]);
    EXPECT_TRUE(rig.level->fuelDone);
    EXPECT_TRUE(rig.level->waveParticle->isPlaying());
    EXPECT_TRUE(rig.level->smokeParticle->isPlaying());
    EXPECT_NEAR(furnace.direction.y, dt * 100, 1e-5f);
    // Stopped by hand so that a second start by the fourth delivery would show.
    rig.level->smokeParticle->Stop();
    furnace.Deliver(*crates[3]);
    EXPECT_EQ(furnace.fuel, 4);
    EXPECT_NEAR(furnace.direction.y, dt * 100, 1e-5f);
    EXPECT_FALSE(rig.level->smokeParticle->isPlaying()) << "the reward plays once";

    // What went in glows red within a second; the wheel turns on its own.
    const Quaternion turned = furnace.wheel->rotation();
    // Red rises from 0 to 1 over a second, so it should be near 0.5 here; the wide bounds allow
    // for frame steps. After 1.1 s in total the colour must be exactly red.
    rig.world.Advance(0.5);
    const Color half = crates[0]->GetComponent<MeshRenderer>()->material()->GetColor("_LineColor");
    EXPECT_GT(half.r, 0.3f);
    EXPECT_LT(half.r, 0.7f);
    rig.world.Advance(0.6);
    for (GameObject* crate : crates) EXPECT_EQ(crate->GetComponent<MeshRenderer>()->material()->GetColor("_LineColor"), Color(1, 0, 0, 1));
    EXPECT_GT(Angle(turned, furnace.wheel->rotation()), 1);

    // The same call that did nothing before now swaps the barrier for the explosion, because the
    // fuel is complete.
    rig.level->ClearBarrier();
    EXPECT_FALSE(rig.barrier->activeSelf());
    EXPECT_TRUE(rig.explode->activeSelf());
}

TEST(Furnace, ABodyFallingIntoItsTriggerIsADelivery) {
    LevelRig rig;
    GameObject* floor = rig.world.Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>().SetSize({10, 1, 10});
    GameObject* mouth = rig.world.Create("Mouth");
    // The trigger spans y from 0 to 1, directly on the floor, so the crate comes to rest inside
    // it. A count of 1 shows that staying there is not delivered again.
    mouth->transform().SetPosition({0, 0.5f, 0});
    auto& trigger = mouth->AddComponent<BoxCollider>();
    trigger.SetSize({2, 1, 2});
    trigger.SetIsTrigger(true);
    auto& furnace = mouth->AddComponent<vr::Furnace>();
    GameObject* crate = CreatePrimitive(PrimitiveType::Cube, "Crate");
    crate->transform().SetPosition({0, 3, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    rig.world.Advance(2);
    EXPECT_EQ(furnace.fuel, 1);
}

TEST(VirtualWorld, TheOneBitcoinIsAddedSavedAndGone) {
    LevelRig rig;
    shop::BitcoinManager::Reload();
    // The balance is static state shared between tests, so it is set to a known amount before
    // anything is added.
    shop::BitcoinManager::SetBitcoin(2.5f);
    rig.Boot();
    rig.level->AddBitcoin();
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), 3.5f);
    EXPECT_FALSE(rig.bitcoin->activeSelf());
    EXPECT_TRUE(GameServices::IsUnlocked(vr::VirtualWorld::kAchievement));
    // Reading the balance back from storage shows that the added coin was saved and not merely
    // held in memory.
    shop::BitcoinManager::Reload();
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), 3.5f) << "saved";
    rig.level->AddBitcoin();
    EXPECT_FLOAT_EQ(shop::BitcoinManager::Bitcoin(), 3.5f) << "only one";
}

TEST(VrPlayer, ATapReachesTheReceiverItsRayLandsOnWithinMaxDistance) {
    struct Case {
        float distance;
        bool reached;
    };
    // The ray meets the near face, half a metre before the centre: at 19 m for the second case,
    // within reach, and at 20.5 m for the last, beyond it.
    for (Case c : {Case{5, true}, Case{19.5f, true}, Case{21, false}}) {
        LevelRig rig;
        rig.player->mainCamera = rig.cam;
        GameObject* target = rig.world.Create("Target");
        target->transform().SetPosition({0, 0, c.distance});
        target->AddComponent<BoxCollider>().SetSize({1, 1, 1});
        int hits = 0;
        target->AddComponent<vr::Receiver>().OnClick.AddListener([&hits] { ++hits; });
        rig.world.Frame();
        // The middle of the screen sends the ray straight along the camera's view, where the
        // target stands.
        const Vector2 middle(static_cast<float>(rig.cam->pixelWidth()) / 2, static_cast<float>(rig.cam->pixelHeight()) / 2);
        EXPECT_EQ(rig.player->ShootRaycast(middle), c.reached) << c.distance;
        EXPECT_EQ(hits, c.reached ? 1 : 0) << c.distance;
    }
}

TEST(VrPlayer, PausedControlsNeitherTurnNorWalk) {
    LevelRig rig;
    // The axes keep these values over both frames. A yaw of 10 and not 20 after the second frame
    // shows that input from the paused one was not saved up.
    world::InputManager::UpdateAxis("Mouse X", 10);
    world::InputManager::UpdateAxis("Vertical", 1);
    rig.world.Frame();
    EXPECT_EQ(rig.player->transform().rotation(), IdentityRotation());
    rig.player->pauseControls = false;
    rig.world.Frame();
    EXPECT_NEAR(rig.player->transform().eulerAngles().y, 10, 0.01f);
    // Walking follows the heading after the turn of the same frame: the forward part is speed *
    // cos(10°), about 0.985 of the speed.
    EXPECT_FLOAT_EQ(rig.player->playerDirection.z, rig.player->speed * std::cos(10 * Mathf::Deg2Rad));
    // The axes are static, so without this the held input would carry over into later tests.
    world::InputManager::Clear();
}
