/*
 * Checks a storage drive both as a container of files and as a piece of hardware that wears out.
 * The tests cover capacity, impact damage, powered time, the info text and the JSON layouts it
 * saves and loads. Each test opens a test::World and then puts live drives into it through
 * MakeDrive. Small helpers build files and collisions, so most rules are driven by direct calls,
 * while the fall and uptime tests let the world run. Several tests depend on the order of their
 * steps, because later expectations build on the files or health left by earlier ones.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HardwareRig.h"
#include "component/Storage.h"
#include "frame/Localization.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

using namespace qx;
using namespace qx::platform;
using component::Storage;
using component::software::File;

namespace {

// The drive is configured while still detached and goes live last, so it enters the world with its
// final capacity and breakability. test::Live takes the owning pointer, which makes the returned
// reference a borrowed one. The position parameter lets one test keep several drives apart.
Storage& MakeDrive(Vector3 at = {0, 1, 0}, int capacity = 500000, bool breakable = true) {
    auto [go, drive] = test::Detached<Storage>("HDD", "Drive", at, {0.1f, 0.03f, 0.15f}, 2.0f);
    drive->capacity = capacity;
    drive->breakable = breakable;
    drive->info = "Hard Disk";
    test::Live(std::move(go));
    return *drive;
}

// A size of 0 lets the content length decide the space used: the save test shows 2 for "hi", but
// 60000 for a four-character file with that declared size.
std::shared_ptr<File> MakeFile(std::string path, std::string content, std::int32_t size = 0) {
    return std::make_shared<File>(std::move(path), std::move(content), false, size);
}

// Keeps the drive's own list order, so comparing two results also checks the order of the files.
std::vector<std::string> Paths(const Storage& drive) {
    std::vector<std::string> out;
    for (const auto& f : drive.files) out.push_back(f->path);
    return out;
}

// The whole impulse lies on one axis, so its magnitude equals the argument for the non-negative
// values used here.
Collision Knock(float impulse) {
    Collision c;
    c.impulse = Vector3(0, impulse, 0);
    return c;
}

}  // namespace

TEST(Storage, ItsFilesFollowTheFileRulesAgainstItsOwnCapacity) {
    test::World world;
    Storage& drive = MakeDrive({0, 1, 0}, 10);
    ASSERT_TRUE(drive.AddFile(MakeFile("a.txt", "12345")));
    // The duplicate name is not refused: the second file is stored under a numbered name, and 5 +
    // 3 characters make the usage of 8.
    ASSERT_TRUE(drive.AddFile(MakeFile("a.txt", "123")));
    EXPECT_EQ(Paths(drive), (std::vector<std::string>{"a.txt", "a (1).txt"}));
    EXPECT_EQ(drive.Usage(), 8);

    // Overwriting replaces the old length instead of adding to it: 5 + 5 is exactly the capacity
    // of 10.
    EXPECT_EQ(drive.Write("a (1).txt", "abcde")->content, "abcde") << "exactly full";
    EXPECT_EQ(drive.Write("a (1).txt", "vwxyz")->content, "vwxyz") << "a write that keeps the length fits";
    // Here 5 + 6 = 11 would pass the capacity, so the call hands back the file with its previous
    // content intact.
    EXPECT_EQ(drive.Write("a (1).txt", "abcdef")->content, "vwxyz") << "a character longer does not";
    EXPECT_FALSE(drive.AddFile(MakeFile("b", "x")));
    // An empty file needs no space, so even a full drive takes it.
    EXPECT_TRUE(drive.AddFile(MakeFile("b", "")));

    auto detached = drive.Write("c.txt", "too much");
    EXPECT_EQ(detached->content, "too much");
    EXPECT_FALSE(drive.ContainsFile("c.txt")) << "a new file that does not fit comes back detached";
    std::shared_ptr<File> found;
    // Lookup is case-sensitive: the capital letter misses the file that the next line finds.
    EXPECT_FALSE(drive.TryGetFile("A.txt", found));
    EXPECT_TRUE(drive.TryGetFile("a.txt", found));
    EXPECT_EQ(found, drive.files.front()) << "the very record the drive lists";
}

TEST(Storage, HardKnocksWearABreakableDriveDownUntilItBreaks) {
    test::World world;
    // Each row starts from full health, 100. An impulse of 20 or more is taken off in full and a
    // weaker one costs nothing, so 99, 19, 19 leaves 1. Reaching 0 breaks the drive, and an
    // unbreakable one ignores even 500.
    struct Case {
        std::vector<float> knocks;
        bool breakable;
        float health;
        bool damaged;
    } cases[] = {
        {{19.9f}, true, 100, false},
        {{20}, true, 80, false},
        {{50}, true, 50, false},
        {{50, 50}, true, 0, true},
        {{99, 19, 19}, true, 1, false},
        {{500}, false, 100, false},
    };
    for (const Case& c : cases) {
        Storage& drive = MakeDrive({0, 1, 0}, 500000, c.breakable);
        // The collision handler is called directly, which keeps the impulses exact and free of the
        // physics solver.
        for (float k : c.knocks) drive.OnCollisionEnter(Knock(k));
        EXPECT_FLOAT_EQ(drive.health, c.health) << c.knocks.size() << " knocks, first " << c.knocks[0];
        EXPECT_EQ(drive.Damaged(), c.damaged);
    }

    // Broken, it stays broken and wears no further; its files stay.
    Storage& worn = MakeDrive();
    worn.AddFile(MakeFile("notes.txt", "keep me"));
    worn.Knock(60);
    worn.Knock(60);
    EXPECT_TRUE(worn.Damaged());
    worn.Knock(60);
    // Health is not clamped at zero: 100 - 60 - 60 = -20, and the third knock subtracts nothing
    // because the drive is already damaged.
    EXPECT_FLOAT_EQ(worn.health, -20);
    EXPECT_TRUE(worn.ContainsFile("notes.txt"));
}

TEST(Storage, AFallOntoTheFloorIsARealKnock) {
    test::World world;
    GameObject* floor = world.Create("Floor");
    floor->AddComponent<BoxCollider>().SetSize({10, 1, 10});
    // The box is 1 high and centred at -0.5, which puts its top face at y = 0, just below the
    // drive.
    floor->transform().SetPosition({0, -0.5f, 0});
    Storage& drive = MakeDrive({0, 0.2f, 0});
    world.Frame();
    drive.GetComponent<Rigidbody>()->SetVelocity({0, -30, 0});  // 2 kg at 30 m/s: about 60 N·s
    world.Advance(0.5);
    // The solver decides the exact impulse, so the test asks for a loss greater than the threshold
    // and not for a fixed figure.
    EXPECT_LT(drive.health, 100 - Storage::kKnockImpulse);
    const float after = drive.health;
    world.Advance(2);
    EXPECT_FLOAT_EQ(drive.health, after) << "resting on the floor is no knock";
}

TEST(Storage, UptimeCountsPoweredFramesOnly) {
    test::World world;
    Storage& drive = MakeDrive();
    world.Advance(1);
    EXPECT_FLOAT_EQ(drive.Uptime(), 0);
    drive.Switch(true, false);
    world.Advance(2);
    // The tolerance leaves room for whole frames not adding up to exactly two seconds.
    EXPECT_NEAR(drive.Uptime(), 2, 0.02);
    drive.Switch(false, false);
    world.Advance(1);
    EXPECT_NEAR(drive.Uptime(), 2, 0.02);
}

TEST(Storage, InfoShowsCapacityHealthAndName) {
    test::World world;
    // The labels are compared word for word below, so the text table is loaded afresh first.
    frame::Localization::ReloadTable();
    Storage& drive = MakeDrive();
    drive.storageName = "Games";
    drive.health = 72.5f;
    // The capacity of 500000 prints as 500GB, and a health of 72.5 rounds up to 73.
    EXPECT_EQ(drive.GetInfo(), "Hard Disk\n500GB\nHealth: 73\nGames");
    // Damage sets the broken state without touching health, so the extra line appears while the
    // number stays at 73.
    drive.Damage();
    EXPECT_EQ(drive.GetInfo(), "Hard Disk\n500GB\n<color=red>Broken</color>\nHealth: 73\nGames");
}

TEST(Storage, FilesNamePasswordWearAndUptimeAreSavedAndOlderLayoutsStillLoad) {
    test::World world;
    Storage& drive = MakeDrive();
    drive.storageName = "Work";
    drive.password = "hunter2";
    drive.uptime = 12.5f;
    drive.health = 60;
    drive.AddFile(std::make_shared<File>("System/boot.bin", "qxos", true, 60000));
    drive.AddFile(MakeFile("notes.txt", "hi"));
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    drive.ToData(data);
    // The comparison is on the dumped text, so key order and number formatting are part of the
    // saved format. The ordered JSON type keeps keys in the order they were written.
    EXPECT_EQ(data.dump(),
              R"({"storageName":"Work","password":"hunter2","files":[)"
              R"({"path":"System/boot.bin","content":"qxos","hidden":true,"size":60000,"StorageSize":60000},)"
              R"({"path":"notes.txt","content":"hi","hidden":false,"size":0,"StorageSize":2}],)"
              R"("uptime":12.5,"health":60.0,"damaged":false,"glue":false})");

    Storage& loaded = MakeDrive({2, 1, 0});
    loaded.FromData(data);
    EXPECT_EQ(loaded.storageName, "Work");
    EXPECT_EQ(loaded.password, "hunter2");
    EXPECT_EQ(Paths(loaded), Paths(drive));
    EXPECT_TRUE(loaded.files[0]->hidden);
    EXPECT_EQ(loaded.files[0]->size, 60000);
    EXPECT_FLOAT_EQ(loaded.uptime, 12.5f);
    EXPECT_FLOAT_EQ(loaded.health, 60);

    // The older layout: name, "userPassword" and files in "storageData"; no health means 0, so the
    // next hard knock breaks it.
    Storage& old = MakeDrive({4, 1, 0});
    old.FromData(nlohmann::ordered_json::parse(
        R"({"storageData":{"storageName":null,"userPassword":"1234","files":[{"path":"a.txt","content":"x","hidden":false,"size":0}]},"damaged":false})"));
    // A null name loads as an empty string.
    EXPECT_EQ(old.storageName, "");
    EXPECT_EQ(old.password, "1234");
    EXPECT_EQ(Paths(old), (std::vector<std::string>{"a.txt"}));
    EXPECT_FLOAT_EQ(old.health, 0);
    EXPECT_FLOAT_EQ(old.uptime, 0);
    // An impulse of 20 just reaches the wear threshold; from a health of 0 it is enough to break
    // the drive.
    old.Knock(20);
    EXPECT_TRUE(old.Damaged());

    // A damaged drive comes back damaged; the three keys are required; a refused load changes nothing.
    Storage& broken = MakeDrive({6, 1, 0});
    broken.FromData(nlohmann::ordered_json::parse(R"({"storageName":"x","password":null,"files":[],"damaged":true})"));
    EXPECT_TRUE(broken.Damaged());
    EXPECT_EQ(broken.password, "");
    // The first refused load lacks the password key; the second has all three keys but gives files
    // as an object instead of an array. Both use the drive that was filled earlier, so its name
    // and two files can show that nothing was half applied.
    EXPECT_THROW(loaded.FromData(nlohmann::ordered_json::parse(R"({"storageName":"x","files":[]})")), std::exception);
    EXPECT_THROW(loaded.FromData(nlohmann::ordered_json::parse(R"({"storageName":"x","password":"","files":{}})")),
                 std::exception);
    EXPECT_EQ(loaded.storageName, "Work");
    EXPECT_EQ(loaded.files.size(), 2u);
}
