/*
 * Checks how a player sits down on a chair, gets up again and is seated by a loaded save. SeatRoom
 * builds the floor, two chairs and the player, and lets them settle. Sit acts at once: it hangs
 * the player under the chair, moves the capsule away and stops the pointer from dragging. Getting
 * up starts from an input axis and takes two stages, the chair first and the player in a later
 * physics step. The input axes are static, so they are cleared before and after each room.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "support/World.h"
#include "world/InputManager.h"
#include "world/Player.h"
#include "world/Raycast.h"
#include "world/Seat.h"

using namespace qx;
using namespace qx::platform;

namespace {

// A floor, two chairs and the player standing between them.
struct SeatRoom {
    test::World world;
    world::Player* player;
    CharacterController* controller;
    world::Raycast* raycast;
    world::Seat* chairs[2];

    SeatRoom() {
        // An axis still held from an earlier test would make a seated player stand up straight
        // away.
        world::InputManager::Clear();
        GameObject* floor = world.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>().SetSize({20, 1, 20});
        for (int i = 0; i < 2; ++i) {
            GameObject* chair = world.Create(i ? "Chair B" : "Chair A");
            // The chairs stand at x = −2 and 2, turned by 90 degrees so that their forward is +x.
            // Forward and sideways movement then show on different axes.
            chair->transform().SetPositionAndRotation({i ? 2.0f : -2.0f, 0, 0}, Euler(0, 90, 0));
            auto& box = chair->AddComponent<BoxCollider>();
            box.SetSize({0.5f, 0.9f, 0.5f});
            // Raised by half its height of 0.9, so the box stands on the floor while the chair's
            // origin is at floor level.
            box.SetCenter({0, 0.45f, 0});
            chair->AddComponent<Rigidbody>().SetMass(8);
            auto& seat = chair->AddComponent<world::Seat>();
            GameObject* stand = world.Create("Replacement", &chair->transform());
            stand->AddComponent<BoxCollider>();
            // It starts switched off; sitting turns it on and standing up turns it off again.
            stand->SetActive(false);
            seat.replacementCollider = stand;
            chairs[i] = &seat;
        }
        GameObject* body = world.Create("Player");
        // Half the capsule is 0.9, so it starts 0.05 above the floor and drops onto it while the
        // room settles.
        body->transform().SetPosition({0, 0.95f, 0});
        controller = &body->AddComponent<CharacterController>();
        controller->SetHeight(1.8f);
        controller->SetRadius(0.3f);
        GameObject* mount = world.Create("Camera Mount", &body->transform());
        mount->transform().SetLocalPosition({0, 0.7f, 0});
        raycast = &mount->AddComponent<world::Raycast>();
        player = &body->AddComponent<world::Player>();
        player->cam = &mount->transform();
        world.Advance(0.2);
    }
    ~SeatRoom() { world::InputManager::Clear(); }
};

}  // namespace

TEST(Seat, SittingPutsThePlayerOnTheChairAndParksTheBody) {
    SeatRoom room;
    world::Seat& seat = *room.chairs[0];
    // The view is tilted first, as otherwise the reset checked below would prove nothing.
    room.player->cam->SetLocalRotation(Euler(30, 0, 0));
    seat.Sit();
    EXPECT_TRUE(seat.IsSitting());
    EXPECT_TRUE(room.player->sit);
    EXPECT_EQ(room.player->transform().parent(), &seat.transform());
    const Vector3 local = room.player->transform().localPosition();
    EXPECT_NEAR(glm::length(local - seat.seatPos), 0, 1e-5f);
    EXPECT_NEAR(room.player->cam->localEulerAngles().x, 0, 1e-3f) << "the view is reset";
    // Only the capsule's centre is moved, far up; the player's transform stays on the seat.
    EXPECT_GT(room.controller->center().y, 100) << "the capsule is out of the chair's way";
    EXPECT_TRUE(seat.replacementCollider->activeSelf());
    EXPECT_FALSE(room.raycast->dragRigidbody);

    // Taking the other chair while seated does nothing.
    room.chairs[1]->Sit();
    EXPECT_FALSE(room.chairs[1]->IsSitting());
    EXPECT_EQ(room.player->transform().parent(), &seat.transform());
    room.world.Advance(0.5);
    EXPECT_TRUE(seat.IsSitting()) << "no input, no standing up";
}

TEST(Seat, MovingStandsThePlayerUpBesideTheChair) {
    SeatRoom room;
    world::Seat& seat = *room.chairs[0];
    seat.Sit();
    const Vector3 chairAt = seat.transform().position();
    world::InputManager::UpdateAxis("Vertical", 1);
    // A millisecond is shorter than a physics step, so only the frame's own update runs. That
    // shows the state in between: the chair is free while the player still counts as sitting.
    room.world.Frame(0.001);  // the seat sees the input; the step has not come yet
    EXPECT_FALSE(seat.IsSitting());
    EXPECT_TRUE(room.player->sit);
    // Let go before the step, so the distance measured below is the step off the chair and not
    // walking added to it.
    world::InputManager::UpdateAxis("Vertical", 0);
    room.world.Advance(0.05);
    EXPECT_FALSE(room.player->sit);
    EXPECT_EQ(room.player->transform().parent(), nullptr);
    // Height and centre must both come back, or the player would go on with its capsule far above.
    EXPECT_FLOAT_EQ(room.controller->height(), 1.8f);
    EXPECT_LT(room.controller->center().y, 1);
    EXPECT_FALSE(seat.replacementCollider->activeSelf());
    EXPECT_TRUE(seat.GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(room.raycast->dragRigidbody);
    // Forward for the seated player was the chair's forward (+x here): a step of about a metre.
    const Vector3 off = room.player->transform().position() - chairAt;
    EXPECT_GT(off.x, 0.7f);
    EXPECT_LT(std::abs(off.z), 0.2f);
    // Upright, facing the way the camera looked.
    EXPECT_NEAR(glm::dot(room.player->transform().up(), Vec3::up), 1, 1e-4f);
    EXPECT_GT(room.player->transform().forward().x, 0.99f);
    // The chair is free again for the next sit.
    seat.Sit();
    // No frame has run since the last check, so a chair can be taken again as soon as the player
    // is up.
    EXPECT_TRUE(seat.IsSitting());
}

TEST(Seat, SavesWhetherItIsTakenAndALoadedTakenSeatSeatsThePlayer) {
    SeatRoom room;
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    room.chairs[0]->ToData(data);
    EXPECT_EQ(data.dump(), R"({"sit":false})");
    // A save without "sit" loads as an empty chair and does not fail.
    room.chairs[1]->FromData(nlohmann::ordered_json::object());
    EXPECT_FALSE(room.chairs[1]->IsSitting());
    room.chairs[1]->FromData(nlohmann::ordered_json::parse(R"({"sit":true})"));
    // Loading seats the player within the call, through the same state that Sit leaves behind.
    EXPECT_TRUE(room.chairs[1]->IsSitting());
    EXPECT_TRUE(room.player->sit);
    data = nlohmann::ordered_json::object();
    room.chairs[1]->ToData(data);
    EXPECT_EQ(data.dump(), R"({"sit":true})");
    // Another component already wrote "sit": the save fails rather than lose one.
    EXPECT_THROW(room.chairs[0]->ToData(data), std::runtime_error);
}
