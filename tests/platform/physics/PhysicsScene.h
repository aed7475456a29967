/*
 * Objects are made through World::Create, and each helper returns a reference to the component
 * that tests need next, from which they reach the game object. A test adds a Recorder there,
 * advances the world and compares the strings gathered. Because Recorder stores text and not
 * pointers in its log, the entries can still be read after the other object is gone.
 */
#pragma once

// Small scenes for the physics tests: static boxes, loose boxes, and a recorder of notices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/World.h"

namespace qx::test {

// Compares each axis by itself, so a failure shows which one is off; eps is not a distance.
inline void ExpectNear(platform::Vector3 a, platform::Vector3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A static box collider (no body).
inline platform::BoxCollider& StaticBox(World& world, const std::string& name, platform::Vector3 position,
                                        platform::Vector3 size) {
    platform::GameObject* go = world.Create(name);
    go->transform().SetPosition(position);
    auto& box = go->AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    return box;
}

// A 20 x 1 x 20 floor whose top is at y = 0.
inline platform::BoxCollider& Ground(World& world) { return StaticBox(world, "Ground", {0, -0.5f, 0}, {20, 1, 20}); }

// A loose box with a body.
inline platform::Rigidbody& LooseBox(World& world, const std::string& name, platform::Vector3 position,
                                     platform::Vector3 size = {1, 1, 1}, float mass = 1) {
    platform::GameObject* go = world.Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<platform::BoxCollider>().SetSize(size);
    // What makes the box loose: gravity and contacts move it from the next step on, unless a test
    // makes it kinematic.
    auto& body = go->AddComponent<platform::Rigidbody>();
    body.SetMass(mass);
    return body;
}

// Writes "Hook:other" for every physics notice its object hears.
struct Recorder : platform::Component {
    // In order of arrival, so front() and back() are the first and the last notice.
    std::vector<std::string> log;
    std::vector<platform::Vector3> impulses;  // of collision enters
    // Set by collision enters only, and null when the other side has no body. Neither pointer is
    // cleared if its target is destroyed.
    platform::Rigidbody* lastBody = nullptr;
    platform::Collider* lastCollider = nullptr;

    // The object that holds the collider, which for a child collider is not the body's object.
    static std::string NameOf(platform::Collider& c) { return c.gameObject().name(); }
    void Note(const char* hook, platform::Collider& other) { log.push_back(std::string(hook) + ":" + NameOf(other)); }
    void OnCollisionEnter(const platform::Collision& c) override {
        Note("CollisionEnter", *c.collider);
        impulses.push_back(c.impulse);
        lastBody = c.rigidbody;
        lastCollider = c.collider;
    }
    void OnCollisionStay(const platform::Collision& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit(const platform::Collision& c) override { Note("CollisionExit", *c.collider); }
    void OnTriggerEnter(platform::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(platform::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(platform::Collider& other) override { Note("TriggerExit", other); }
    // The number is written out with six decimals, so tests look for it with CountPrefix.
    void OnJointBreak(float force) override { log.push_back("JointBreak:" + std::to_string(force)); }

    int Count(const std::string& entry) const {
        int n = 0;
        // Whole entries only: the comparison adds 1 for a match and 0 otherwise.
        for (const auto& l : log) n += l == entry;
        return n;
    }
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // starts-with test.
        for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace qx::test
