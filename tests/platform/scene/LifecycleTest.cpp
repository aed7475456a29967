/*
 * Checks when components get their hooks, how objects and components are destroyed and looked up,
 * and how scenes and engines replace one another. In many tests a Recorder appends each hook to a
 * vector owned by the test, the test then moves the world on with Frame or Advance, and the order
 * or the count of entries is compared. Creation and activation of objects run their hooks inside
 * the call, while Start, the per-frame hooks and a plain Destroy wait for a frame, so where the
 * frame calls stand is part of what is being tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/World.h"

using namespace qx::platform;
using qx::test::World;

namespace {

// Writes "name:Hook" for every hook the engine calls.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Note(const char* hook) { log->push_back(id + ":" + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Overrides nothing per frame: the engine must never put it in its lists.
struct Quiet : Component {};

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& hook) {
    std::vector<std::string> out;
    // The colon keeps the match exact: "Update" finds "a:Update" but not "a:LateUpdate" or
    // "a:FixedUpdate". The size check must come first, or the start position would wrap below zero
    // for a shorter entry.
    const std::string suffix = ":" + hook;
    for (const auto& l : log) {
        if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(l);
    }
    return out;
}

}  // namespace

TEST(Lifecycle, AwakeAndEnableAtOnceThenStartOnceBeforeTheFirstUpdate) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    world.Add<Recorder>("A", &log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    world.Frame(0.02);
    // One fixed step falls in a 0.02 s frame; Start runs after it, before Update.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    log.clear();
    world.Frame(0.02);
    // FixedUpdate shows up only now: in the first frame the fixed step came before Start, and a
    // component that has not started gets none.
    EXPECT_EQ(log, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsRunNothingUntilActivated) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    GameObject* parent = world.Create("Parent");
    // Switched off before the child exists, so the Recorder joins an inactive hierarchy and even
    // Awake is put off.
    parent->SetActive(false);
    GameObject* child = parent->CreateChild("Child");
    child->AddComponent<Recorder>(&log, "child");
    world.Advance(0.1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    world.Frame();
    EXPECT_EQ(Only(log, "Start").size(), 1u);

    // From here the log covers only the second round of switching off and on, which is why Awake
    // and Start must count 0 below.
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"child:OnDisable"}));
    world.Advance(0.1);
    EXPECT_EQ(log.size(), 1u);
    parent->SetActive(true);
    world.Frame();
    // Awake and Start stay once; only the enable hooks repeat.
    EXPECT_EQ(Only(log, "Awake").size(), 0u);
    EXPECT_EQ(Only(log, "Start").size(), 0u);
    EXPECT_EQ(Only(log, "OnEnable").size(), 1u);
    EXPECT_EQ(Only(log, "Update").size(), 1u);
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    GameObject* go = world.Create();
    auto& r = go->AddComponent<Recorder>(&log, "r");
    // The object is active, so AddComponent has already run Awake and OnEnable; disabling now adds
    // OnDisable and leaves Start pending until the component is enabled and a frame runs.
    r.SetEnabled(false);
    world.Advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable"}));
    r.SetEnabled(true);
    world.Frame();
    EXPECT_EQ(Only(log, "Start").size(), 1u);
    EXPECT_EQ(Only(log, "Update").size(), 1u);
}

TEST(Lifecycle, DetachedTemplateRunsHooksOnlyWhenItJoinsTheWorldWithItsPoseAlreadySet) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    Vector3 seenInAwake{};
    struct PoseProbe : Component {
        Vector3* seen;
        explicit PoseProbe(Vector3* s) : seen(s) {}
        void Awake() override { *seen = transform().position(); }
    };
    Template t("Crate", [&] {
        // Make gives an object outside the world, so adding components to it and its child runs no
        // hook; the check on the empty log inside the factory depends on that.
        auto root = GameObject::Make("Crate");
        root->AddComponent<Recorder>(&log, "root");
        root->AddComponent<PoseProbe>(&seenInAwake);
        root->CreateChild("Lid")->AddComponent<Recorder>(&log, "lid");
        EXPECT_TRUE(log.empty());
        return root;
    });
    GameObject* go = Instantiate(t, Vector3(1, 2, 3), IdentityRotation());
    ASSERT_NE(go, nullptr);
    // The hooks go object by object from the root down: the root gets both Awake and OnEnable
    // before the lid gets either.
    EXPECT_EQ(log, (std::vector<std::string>{"root:Awake", "root:OnEnable", "lid:Awake", "lid:OnEnable"}));
    EXPECT_EQ(seenInAwake, Vector3(1, 2, 3));
}

TEST(Lifecycle, DestroyHappensAtTheEndOfTheFrameChildrenFirstAndNullsReferences) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    GameObject* parent = world.Create("Parent");
    parent->AddComponent<Recorder>(&log, "parent");
    GameObject* child = parent->CreateChild("Child");
    auto& childRecorder = child->AddComponent<Recorder>(&log, "child");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(&childRecorder);
    world.Frame();

    // Destroyed during Update: it still exists for the rest of the frame (LateUpdate runs).
    struct Killer : Component {
        // A raw pointer that dangles once the frame has ended, so the test runs just one frame
        // with Killer in the world.
        GameObject* target;
        explicit Killer(GameObject* t) : target(t) {}
        void Update() override {
            Destroy(target);
            EXPECT_TRUE(target->activeInHierarchy());
        }
    };
    GameObject* killer = world.Create("Killer");
    killer->AddComponent<Killer>(parent);
    log.clear();
    world.Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.get(), nullptr);
    // Only the last four entries are compared, as the frame's update hooks stand before them; the
    // child is disabled and destroyed completely before its parent begins.
    std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"child:OnDisable", "child:OnDestroy", "parent:OnDisable", "parent:OnDestroy"}));
    EXPECT_EQ(Only(log, "LateUpdate").size(), 2u);
}

TEST(Lifecycle, DelayedDestroyWaitsInGameTime) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    GameObject* go = world.Create();
    go->AddComponent<Recorder>(&log, "r");
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    // 0.9 s is short of the 1.0 s delay; the further 0.2 s makes 1.1 s and passes it.
    world.Advance(0.9);
    EXPECT_TRUE(ref);
    world.Advance(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Only(log, "OnDestroy").size(), 1u);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    GameObject* go = world.Create();
    auto& r = go->AddComponent<Recorder>(&log, "r");
    Ref<Recorder> ref(&r);
    world.Frame();
    Destroy(&r);
    Destroy(&go->transform());  // refused: the transform goes only with its object
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);
}

TEST(Lifecycle, LookupsFindInterfacesInComponentOrderAndSearchUpAndDown) {
    struct ISave {
        virtual ~ISave() = default;
        virtual int Key() const = 0;
    };
    struct SaveA : Component, ISave {
        int Key() const override { return 1; }
    };
    struct SaveB : Component, ISave {
        int Key() const override { return 2; }
    };
    World world;
    GameObject* root = world.Create("Root");
    // SaveB goes in first, so its key 2 must lead the result; Quiet between them does not
    // implement ISave and is passed over.
    root->AddComponent<SaveB>();
    root->AddComponent<Quiet>();
    root->AddComponent<SaveA>();
    GameObject* leaf = root->CreateChild("Mid")->CreateChild("Leaf");
    auto saves = root->GetComponents<ISave>();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0]->Key(), 2);
    EXPECT_EQ(saves[1]->Key(), 1);
    // Neither Leaf nor Mid has a SaveA yet, so the search climbs to the root. Once Leaf has its
    // own, that one wins, because the search begins at the object itself.
    EXPECT_EQ(leaf->GetComponentInParent<SaveA>(), root->GetComponent<SaveA>());
    leaf->AddComponent<SaveA>();
    EXPECT_EQ(leaf->GetComponentInParent<SaveA>(), leaf->GetComponent<SaveA>());
    leaf->SetActive(false);
    // Inactive objects are left out unless the argument is true: 1 is the root's own SaveA, 2 adds
    // the one on Leaf. Find has no such filter and still reaches Leaf.
    EXPECT_EQ(root->GetComponentsInChildren<SaveA>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<SaveA>(true).size(), 2u);
    EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
    EXPECT_EQ(root->Find("Mid/Nope"), nullptr);
}

TEST(Lifecycle, ComponentsEnabledDuringAnUpdateRunFromTheNextFrame) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World world;
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool done = false;
        explicit Spawner(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("Spawned")->AddComponent<Recorder>(log, "spawned");
        }
    };
    world.Add<Spawner>("Spawner", &log);
    world.Frame();
    // Awake and OnEnable ran inside AddComponent, in the middle of the update; the new component's
    // Start and Update wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"spawned:Awake", "spawned:OnEnable"}));
    world.Frame();
    EXPECT_EQ(Only(log, "Start").size(), 1u);
    EXPECT_EQ(Only(log, "Update").size(), 1u);
}

TEST(Scenes, SingleLoadReplacesTheSceneAdditiveKeepsItAndAsyncHoldsActivation) {
    std::vector<std::string> log;
    SceneRegistry::Register(90, "TestRoom", [&](Scene& s) {
        // Built detached and moved into the scene, so the hooks stay silent until the scene is
        // activated.
        auto go = GameObject::Make("RoomThing");
        go->AddComponent<Recorder>(&log, "room");
        s.AddRoot(std::move(go));
    });
    SceneRegistry::Register(91, "TestLevel", [&](Scene& s) {
        auto go = GameObject::Make("LevelThing");
        go->AddComponent<Recorder>(&log, "level");
        s.AddRoot(std::move(go));
    });
    World world;
    SceneManager& scenes = world.engine().scenes();
    scenes.LoadScene("TestRoom");
    world.Frame();
    EXPECT_TRUE(log.empty());  // built this frame, activated the next
    world.Frame();
    EXPECT_EQ(scenes.GetActiveScene().name(), "TestRoom");
    EXPECT_EQ(Only(log, "Awake").size(), 1u);

    auto op = scenes.LoadSceneAsync("TestLevel", LoadSceneMode::Additive);
    op->allowSceneActivation = false;
    world.Advance(0.5);
    // A held-back load stops at 0.9; the rest belongs to the activation, which comes in the first
    // frame after the flag is set.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(Only(log, "Awake").size(), 1u);  // held back
    op->allowSceneActivation = true;
    world.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(scenes.sceneCount(), 2u);
    EXPECT_EQ(scenes.GetActiveScene().name(), "TestRoom");
    ASSERT_NE(GameObject::FindByName("LevelThing"), nullptr);

    scenes.UnloadSceneAsync(*scenes.GetSceneByName("TestLevel"));
    world.Frame();
    EXPECT_EQ(scenes.sceneCount(), 1u);
    // Only the level's objects go; the room loaded earlier reports no OnDestroy.
    EXPECT_EQ(Only(log, "OnDestroy"), (std::vector<std::string>{"level:OnDestroy"}));
    EXPECT_EQ(GameObject::FindByName("LevelThing"), nullptr);
}

TEST(Scenes, PersistentObjectsSurviveASingleLoad) {
    SceneRegistry::Register(92, "Empty", [](Scene&) {});
    World world;
    GameObject* keeper = world.Create("Keeper");
    Ref<GameObject> ref(keeper);
    world.engine().scenes().DontDestroyOnLoad(*keeper);
    GameObject* dropped = world.Create("Dropped");
    Ref<GameObject> droppedRef(dropped);
    // Replaces the scene within the call, so both references can be checked without running a
    // frame.
    world.engine().scenes().LoadSceneNow(92);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(droppedRef);
}

TEST(Engines, TheNewestLiveEngineIsCurrentWhateverOrderTheyGo) {
    auto a = std::make_unique<Engine>();
    auto b = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::Current(), b.get());
    // The engine in a is not the newest, so its end changes nothing; when c, newer than b, goes, b
    // becomes current again.
    a.reset();
    EXPECT_EQ(&Engine::Current(), b.get());
    auto c = std::make_unique<Engine>();
    c.reset();
    EXPECT_EQ(&Engine::Current(), b.get());
    b.reset();
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}
