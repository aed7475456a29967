/*
 * Checks that a child part's saved pose goes back out as the identical text while nothing has
 * moved, and is taken from the live transform once the part or the item that carries it does.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/scene/Transform.h"
#include "save/ChildItem.h"
#include "support/World.h"

using namespace qx;
using namespace qx::platform;
using save_management::ChildItem;

TEST(ChildItemPose, WritesBackExactlyWhatItReadUntilThePartOrItsItemMoves) {
    test::World world;
    GameObject* item = world.Create("Toolbox");
    item->transform().SetPositionAndRotation({1.1f, 0.3f, -2.7f}, Euler(0, 37, 0));
    GameObject* lid = world.Create("Lid", &item->transform());
    auto& child = item->AddComponent<ChildItem>();
    child.id = "lid";
    child.target = &lid->transform();

    nlohmann::ordered_json saved = nlohmann::ordered_json::object();
    // The digits matter here, because the checks compare dumped text and a pose recomputed through
    // the parent's rotation could differ in its last digits.
    saved["lid"]["pos"] = Json::FromVector3({-1.5047371f, 1.16f, -0.655f});
    saved["lid"]["rot"] = Json::FromQuaternion(glm::normalize(Quaternion(-0.82594323f, 0.2604189f, 0.47685844f, 0.1503529f)));
    child.FromData(saved);
    auto write = [&] {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        child.ToData(out);
        return out;
    };
    EXPECT_EQ(write().dump(), saved.dump());
    EXPECT_EQ(write().dump(), saved.dump()) << "saving twice changes nothing";

    // Turning only the lid must be enough to drop the remembered rotation.
    lid->transform().SetLocalRotation(Euler(-40, 0, 0));
    EXPECT_NE(write()["lid"]["rot"].dump(), saved["lid"]["rot"].dump());

    // Reading again restores the matching state, so this time the item's move is the only change.
    child.FromData(saved);
    item->transform().SetPosition({0, 0, 0});
    const Vector3 now = Json::ToVector3(write()["lid"]["pos"]);
    EXPECT_NEAR(now.x, lid->transform().position().x, 1e-5f) << "the item moved, and the lid with it";
}
