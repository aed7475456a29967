/*
 * Checks that interactions on offer put up the right context button, run when it is pressed and
 * leave when withdrawn, and that a trigger volume reports the player alone. Offers builds a
 * manager with named buttons and logs which callbacks ran; Volume puts a Trigger and an Interact
 * on one zone and walks a player through it. An offer finds its button by name: the button
 * object's name has to equal the offer's id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/World.h"
#include "world/Interact.h"
#include "world/InteractManager.h"
#include "world/Trigger.h"

using namespace qx;
using namespace qx::platform;

namespace {

// The manager with a context button per id, and a log of the interactions that ran.
struct Offers {
    test::World world;
    world::InteractManager* manager;
    std::vector<std::string> log;

    explicit Offers(std::initializer_list<const char*> ids) {
        GameObject* hud = world.Create("Context Buttons");
        manager = &hud->AddComponent<world::InteractManager>();
        for (const char* id : ids) {
            GameObject* b = GameObject::Create<RectTransform>(id, &hud->transform());
            manager->selections.emplace_back(&b->AddComponent<Button>());
        }
        world.Frame();
    }
    // Makes an offer whose callback writes its name to the log, and runs a frame so the manager
    // can take it in.
    world::Interact& Offer(const std::string& id, const std::string& name, bool once = false) {
        GameObject* go = world.Create(name);
        // The object stays inactive until the fields are set. With WhileEnabled, activation is
        // what makes the offer, so on an active object it could be made before its id is known.
        go->SetActive(false);
        auto& interact = go->AddComponent<world::Interact>();
        interact.id = id;
        interact.callOnce = once;
        interact.activeType = world::Interact::ActiveType::WhileEnabled;
        // The name is copied because the callback outlives this call; the log is reached through
        // this, so the rig has to stay where it is.
        interact.onInteract.AddListener([this, name] { log.push_back(name); });
        go->SetActive(true);
        world.Frame();
        return interact;
    }
    // An id without a button gives false, the same answer as a hidden button.
    bool Shown(const std::string& id) const {
        for (const auto& b : manager->selections) {
            if (b->gameObject().name() == id) return b->gameObject().activeSelf();
        }
        return false;
    }
    // Does not look at whether the button is shown, which lets a test press one that has already
    // been withdrawn. An id without a button is ignored.
    void Press(const std::string& id) {
        for (const auto& b : manager->selections) {
            if (b->gameObject().name() == id) b->Press();
        }
    }
};

}  // namespace

TEST(Interact, TwoOffersOfOneIdShareTheButtonUntilTheLastIsWithdrawn) {
    Offers offers({"Sit", "Open"});
    EXPECT_FALSE(offers.Shown("Sit"));
    world::Interact& first = offers.Offer("Sit", "first");
    world::Interact& second = offers.Offer("Sit", "second");
    EXPECT_TRUE(offers.Shown("Sit"));
    EXPECT_FALSE(offers.Shown("Open"));

    offers.Press("Sit");
    EXPECT_EQ(offers.log, (std::vector<std::string>{"second", "first"})) << "newest first";

    offers.log.clear();
    // No frame runs between withdrawing and checking, so the button state has to be updated within
    // SetEnabled itself.
    first.SetEnabled(false);
    EXPECT_TRUE(offers.Shown("Sit")) << "the other offer keeps it";
    offers.Press("Sit");
    EXPECT_EQ(offers.log, (std::vector<std::string>{"second"}));

    second.SetEnabled(false);
    EXPECT_FALSE(offers.Shown("Sit"));
    EXPECT_TRUE(offers.manager->interacts.empty());
}

TEST(Interact, AnInteractionUsedOnceWithdrawsItselfAtOnce) {
    Offers offers({"Take"});
    offers.Offer("Take", "coin", true);
    offers.Press("Take");
    // The second press follows with no frame between. The offer must therefore be withdrawn during
    // the first press; waiting for the next update would log "coin" twice.
    offers.Press("Take");
    EXPECT_EQ(offers.log, (std::vector<std::string>{"coin"}));
    EXPECT_FALSE(offers.Shown("Take"));
    offers.world.Frame();
    EXPECT_EQ(offers.manager->interacts.size(), 0u);
}

TEST(Interact, OffersMadeBeforeTheManagerCameAreShownWhenItComes) {
    test::World world;
    auto& early = world.Add<world::Interact>("Early");
    early.id = "Sit";
    // No manager exists yet, so the offer has to be kept until one arrives.
    early.Show();
    GameObject* hud = world.Create("Context Buttons");
    // The manager's object is held inactive until its button is in selections, so on activation it
    // can match the waiting offer at once.
    hud->SetActive(false);
    auto& manager = hud->AddComponent<world::InteractManager>();
    GameObject* b = GameObject::Create<RectTransform>("Sit", &hud->transform());
    manager.selections.emplace_back(&b->AddComponent<Button>());
    hud->SetActive(true);
    world.Frame();
    EXPECT_TRUE(b->activeSelf());
    // Exactly one entry: the early offer is neither lost nor taken in twice.
    ASSERT_EQ(manager.interacts.size(), 1u);
}

namespace {

// A player's capsule and a loose box that walk through a trigger volume with a Trigger and an
// interaction offered inside it.
struct Volume {
    test::World world;
    world::Trigger* trigger;
    world::Interact* interact;
    world::InteractManager* manager;
    CharacterController* player;
    std::vector<std::string> log;

    // The floor's top is at y = 0 (-0.5 plus half of 1). The zone is centred at z = 5 and 2 deep,
    // so it runs from z = 4 to 6, and the player starts outside it at z = 0.
    Volume() {
        GameObject* floor = world.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({40, 1, 40});
        GameObject* hud = world.Create("HUD");
        manager = &hud->AddComponent<world::InteractManager>();
        GameObject* b = GameObject::Create<RectTransform>("Use", &hud->transform());
        manager->selections.emplace_back(&b->AddComponent<Button>());

        GameObject* zone = world.Create("Zone");
        zone->transform().SetPosition({0, 1, 5});
        auto& box = zone->AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetIsTrigger(true);
        trigger = &zone->AddComponent<world::Trigger>();
        trigger->triggerEnter.AddListener([this](Collider& c) { log.push_back("enter " + c.gameObject().name()); });
        trigger->triggerExit.AddListener([this](Collider& c) { log.push_back("exit " + c.gameObject().name()); });
        interact = &zone->AddComponent<world::Interact>();
        interact->id = "Use";

        GameObject* body = world.Create("Player");
        body->SetTag("Player");
        // Half of the 1.8 height is 0.9, so the capsule starts 0.05 above the floor.
        body->transform().SetPosition({0, 0.95f, 0});
        player = &body->AddComponent<CharacterController>();
        player->SetHeight(1.8f);
        player->SetRadius(0.3f);
        world.Frame();
    }
    void Walk(Vector3 step, int steps) {
        for (int i = 0; i < steps; ++i) {
            // The small downward part of each step keeps the controller on the floor while it
            // walks.
            player->Move(step + Vector3(0, -0.05f, 0));
            world.Frame(0.02);
        }
    }
};

}  // namespace

TEST(Trigger, OnlyThePlayerIsReportedAndOfferedToGoingInAndOut) {
    Volume v;
    GameObject* crate = v.world.Create("Crate");
    // The crate starts inside the zone, resting on the floor, and covers x = 0.3 to 0.7, beside
    // the player's line at x = 0.
    crate->transform().SetPosition({0.5f, 0.2f, 5});
    crate->AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    crate->AddComponent<Rigidbody>();
    v.world.Advance(0.2, 0.02);
    EXPECT_TRUE(v.log.empty()) << "a box inside the volume is nobody";

    // 50 steps of 0.1 bring the player to z = 5, the middle of the zone. The next 40 take it to z
    // = 9, where even its 0.3 radius is well past the far side at 6.
    v.Walk({0, 0, 0.1f}, 50);
    EXPECT_EQ(v.log, (std::vector<std::string>{"enter Player"}));
    EXPECT_TRUE(v.manager->selections[0]->gameObject().activeSelf());

    v.Walk({0, 0, 0.1f}, 40);
    EXPECT_EQ(v.log, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_FALSE(v.manager->selections[0]->gameObject().activeSelf());
}
