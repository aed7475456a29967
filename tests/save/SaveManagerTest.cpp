/*
 * Exercises saving and loading of a whole room through the real controller, player, lamp and item
 * templates. A shared loader carries the header and content; the saver reads it when a room starts
 * and fills it again on saving. The small components here write and read item data, and can be
 * told to fail, so that both good and broken rooms can be produced. The tests cover a full round
 * trip, partly unreadable content, rooms that may not be written, and a write that fails midway.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <optional>

#include <nlohmann/json.hpp>

#include "frame/Main.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Text.h"
#include "save/ChildItem.h"
#include "save/ContentData.h"
#include "save/DataLoader.h"
#include "save/SaveManager.h"
#include "save/SaveUtility.h"
#include "support/World.h"
#include "ui/Switch.h"
#include "world/Hook.h"
#include "world/Item.h"
#include "world/Player.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::save_management;

namespace {

// Writes one key; fails to read when told to.
struct Probe : Component, ISave {
    std::string key = "probe";
    int value = 0;
    bool failRead = false;
    void ToData(nlohmann::ordered_json& data) override { AddKeyOf(data); }
    void FromData(const nlohmann::ordered_json& data) override {
        if (failRead) throw std::runtime_error("probe refused");
        value = data.at(key).get<int>();
    }
    void AddKeyOf(nlohmann::ordered_json& data) {
        // Two of these on one item with the same key make the save fail, which a test below relies
        // on.
        if (data.contains(key)) throw std::runtime_error("duplicate key " + key);
        data[key] = value;
    }
};

// Remembers another item by id, read back after every item exists.
struct Link : Component, ISave {
    std::int32_t otherId = 0;
    world::Item* other = nullptr;
    void ToData(nlohmann::ordered_json& data) override { data["other"] = otherId; }
    void FromData(const nlohmann::ordered_json& data) override {
        otherId = data.value("other", 0);
        // Looks the other item up while reading, so this gives a result only if the load creates
        // all items and their ids before handing out data.
        other = frame::Main::Instance()->GetItemById(otherId);
    }
};

void RegisterTemplates() {
    Resources::Register("Components/TestBox", [] {
        auto go = GameObject::Make("TestBox");
        // The spawn id has to equal the last part of the registered path, because a saved item is
        // created again from its id.
        go->AddComponent<world::Item>().spawnId = "TestBox";
        go->AddComponent<Probe>();
        return go;
    });
    Resources::Register("Components/TestBroken", [] {
        auto go = GameObject::Make("TestBroken");
        go->AddComponent<world::Item>().spawnId = "TestBroken";
        go->AddComponent<Probe>().failRead = true;
        auto& second = go->AddComponent<Probe>();
        // A key of its own, so the two components differ in everything but their failure.
        second.key = "second";
        second.failRead = true;
        return go;
    });
    Resources::Register("Components/TestLinked", [] {
        auto go = GameObject::Make("TestLinked");
        go->AddComponent<world::Item>().spawnId = "TestLinked";
        go->AddComponent<Link>();
        return go;
    });
    Resources::Register("Components/TestHook", [] {
        auto go = GameObject::Make("TestHook");
        go->AddComponent<world::Hook>().spawnId = "TestHook";
        GameObject* lid = go->CreateChild("Lid");
        auto& child = go->AddComponent<ChildItem>();
        child.target = &lid->transform();
        return go;
    });
}

// The fixed part of a room: controller, saver, player and lamp.
struct Room {
    test::World world;
    frame::Main* main;
    SaveManager* saver;
    world::Player* player;
    ui::Switch* lamp;
    Text* info;

    explicit Room(std::shared_ptr<DataLoader> loader) {
        RegisterTemplates();
        // The loader is shared by all savers, so it has to be in place before the saver below
        // starts.
        SaveManager::Loader() = std::move(loader);
        GameObject* root = world.Create("Room");
        main = &root->AddComponent<frame::Main>();
        info = &world.Create("Info")->AddComponent<Text>();
        main->infoText = info;
        lamp = &world.Create("Lamp")->AddComponent<ui::Switch>();
        player = &world.Create("Player")->AddComponent<world::Player>();
        saver = &world.Create("Saver")->AddComponent<SaveManager>();
        saver->lamp = lamp;
        // Loading has happened by the end of this frame; tests inspect the room as soon as the
        // constructor returns.
        world.Frame();
    }
    // Clears the shared loader so the next test does not start with this room's file.
    ~Room() { SaveManager::Loader().reset(); }
    template <class T>
    std::vector<T*> All() { return FindObjectsOfType<T>(); }
};

// Writes a file with a header and no content, which a room treats as newly made. The path is
// always a free one, so an existing save is not overwritten.
std::shared_ptr<DataLoader> NewRoomFile(const std::string& name) {
    GameData header;
    header.version = VEXLOR_VERSION;
    header.roomName = name;
    header.coin = 2000;
    header.gravity = true;
    header.temperature = 20;
    auto loader = std::make_shared<DataLoader>(SaveUtility::GetNewPath(name), header);
    loader->WriteToFile();
    return loader;
}

}  // namespace

TEST(SaveManager, ARoomSavedAndReloadedWritesTheSameDocument) {
    auto loader = NewRoomFile("Round Trip");
    std::string firstContent;
    {
        Room room(loader);
        ASSERT_TRUE(room.All<world::Item>().empty());
        for (int i = 0; i < 12; ++i) {
            // Each box gets its own position, heading and value, so items that were mixed up would
            // change the document.
            GameObject* go = room.world.engine().Instantiate("Components/TestBox", Vector3(i, 1, 0), Euler(0, 30.0f * i, 0));
            go->GetComponent<Probe>()->value = i * 7;
        }
        GameObject* a = room.world.engine().Instantiate("Components/TestLinked", Vector3(0, 2, 0), IdentityRotation());
        GameObject* b = room.world.engine().Instantiate("Components/TestHook", Vector3(0, 3, 0), IdentityRotation());
        // The lid is moved away from its hook, so its place survives only if the child part is
        // saved separately.
        b->Find("Lid")->transform().SetPosition({5, 5, 5});
        room.world.Frame();
        // The id is read after a frame has run with both items in the room.
        a->GetComponent<Link>()->otherId = b->GetComponent<world::Item>()->Id();
        // Far below the room, so the save skips it: 12 boxes, the link and the hook make 14 of the
        // 15 items.
        GameObject* fallen = room.world.engine().Instantiate("Components/TestBox", Vector3(0, -30, 0), IdentityRotation());
        (void)fallen;
        room.main->SetMoney(1234, true);
        room.lamp->SetIsOn(false);
        room.player->transform().SetPosition({1, 1.5f, 2});
        room.world.Frame();
        ASSERT_TRUE(room.saver->SaveData());
        // Saving also updates the loader in memory; the text is kept to compare with the second
        // save.
        firstContent = *loader->Content;
        ContentData doc = ContentData::FromJson(firstContent);
        EXPECT_EQ(doc.itemData.size(), 14u);  // the fallen one is left out
        EXPECT_EQ(loader->GameData->coin, 1234);
        EXPECT_FALSE(loader->GameData->light);
        EXPECT_FALSE(loader->GameData->icon.empty());
    }
    // A new loader reads from disk, and the first room is already gone, so nothing can carry over
    // in memory.
    auto reread = std::make_shared<DataLoader>(loader->Path);
    reread->LoadFromPath();
    Room again(reread);
    EXPECT_EQ(again.main->Money(), 1234);
    EXPECT_FALSE(again.lamp->IsOn());
    EXPECT_EQ(again.All<world::Item>().size(), 14u);
    Link* link = again.All<Link>().front();
    ASSERT_NE(link->other, nullptr);
    EXPECT_EQ(link->other->spawnId, "TestHook");
    EXPECT_EQ(link->other->gameObject().Find("Lid")->transform().position(), Vector3(5, 5, 5));
    again.world.Frame();
    ASSERT_TRUE(again.saver->SaveData());
    // Equal text means that order, ids and every number survived the load unchanged.
    EXPECT_EQ(*reread->Content, firstContent);
    FileSystem::Delete(loader->Path);
}

TEST(SaveManager, LoadFailuresFollowTheTable) {
    auto loader = NewRoomFile("Failures");
    ContentData content;
    auto add = [&](const std::string& spawnId, std::int32_t id) {
        ItemData item;
        item.spawnId = spawnId;
        item.id = id;
        item.data["probe"] = 1;
        content.itemData.push_back(item);
    };
    add("NoSuchTemplate", 5);
    add("TestBroken", 6);  // two failing components: counted twice
    add("TestBox", 7);
    add("TestBox", 7);  // duplicate id: logged, not restored, not counted
    // Only the loader in memory is changed; the room reads its content from there, not from the
    // file.
    loader->Content = content.ToJson();
    // Must exist before the room, because the messages are logged while it loads.
    LogRecorder log;
    Room room(loader);
    EXPECT_TRUE(log.Contains("NoSuchTemplate"));
    // Both failures come from the one TestBroken item. The unknown template is logged but does not
    // add to the number.
    EXPECT_EQ(room.info->text(), "<color=red>Could not read file successfully!\n2 items failed to load</color>");
    // The broken item and the duplicate stay in the room, so it holds TestBroken and both boxes.
    EXPECT_EQ(room.All<world::Item>().size(), 3u);
    EXPECT_EQ(room.main->GetItemById(7)->GetComponent<Probe>()->value, 1);
}

TEST(SaveManager, ContentThatIsNotJsonStopsAfterTheHeaderAndANewRoomShowsItsPreset) {
    auto broken = NewRoomFile("Broken Content");
    broken->GameData->coin = 777;
    broken->Content = "{not json";
    Room room(broken);
    // The header is applied before the content is parsed, so the money is right even though no
    // item could be read.
    EXPECT_EQ(room.main->Money(), 777);
    // Finding the text at position 0 means it starts this way; the rest of the parser's message is
    // left open.
    EXPECT_EQ(room.info->text().rfind("<color=red>Could not read file successfully!\nbad JSON", 0), 0u);
    EXPECT_TRUE(room.All<world::Item>().empty());

    auto fresh = NewRoomFile("Fresh Room");
    fresh->GameData->gravity = false;
    test::World world;
    SaveManager::Loader() = fresh;
    GameObject* preset = world.Create("Preset");
    // Hidden at first, so being active later shows that the saver switched it on.
    preset->SetActive(false);
    auto& saver = world.Create("Saver")->AddComponent<SaveManager>();
    saver.preset = preset;
    world.Frame();
    EXPECT_TRUE(preset->activeSelf());
    EXPECT_EQ(Physics::gravity(), Vector3(0));
    // Gravity is shared by the whole process, so a saver that turned it off has to put it back
    // when it is destroyed.
    Destroy(&saver.gameObject());
    world.Frame();
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    SaveManager::Loader().reset();
}

TEST(SaveManager, ExampleRoomsAreNeverWrittenAndAFailedSaveKeepsThePlayerInTheRoom) {
    // Given a header but no path, which is what marks the room as an example.
    auto example = std::make_shared<DataLoader>();
    GameData header;
    header.roomName = "Example";
    example->GameData = header;
    {
        Room room(example);
        EXPECT_TRUE(room.main->example);
        EXPECT_FALSE(room.saver->SaveData());
        EXPECT_EQ(room.info->text().rfind("<color=red>Failed to save file!\n", 0), 0u);
    }
    auto loader = NewRoomFile("Two Writers");
    Room room(loader);
    GameObject* go = room.world.engine().Instantiate("Components/TestBox", Vector3(0, 1, 0), IdentityRotation());
    go->AddComponent<Probe>();  // writes "probe" a second time
    room.world.Frame();
    // The exception from the second component must be caught and shown as a message, not escape
    // from SaveData.
    EXPECT_FALSE(room.saver->SaveData());
    EXPECT_NE(room.info->text().find("duplicate key probe"), std::string::npos);
    FileSystem::Delete(loader->Path);
}

TEST(SaveManager, AFullDiskShowsTheNoticeAndKeepsTheOldFile) {
    auto loader = NewRoomFile("Full Disk");
    Room room(loader);
    ASSERT_TRUE(room.saver->SaveData());
    const std::optional<std::string> before = FileSystem::ReadText(loader->Path);
    ASSERT_TRUE(before);
    // Adds enough items to push the new document well past the limit set below.
    for (int i = 0; i < 200; ++i) room.world.engine().Instantiate("Components/TestBox", Vector3(i, 1, 0), IdentityRotation());
    room.world.Frame();

    // The disk fills up a few bytes past the old file's size: the new one cannot be written.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the size limit raises this signal, which ends the process by default. Ignored, it
    // lets the write return an error instead, as a full disk would.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    full.rlim_cur = before->size() + 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool saved = room.saver->SaveData();
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and signal are both restored before the checks, so a failed check cannot leave them in
    // force for other tests.
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(room.info->text().rfind("<color=red>Failed to save file!\n", 0), 0u);
    // The old text can survive only if the new one is completed elsewhere before it replaces the
    // file.
    EXPECT_EQ(FileSystem::ReadText(loader->Path), before) << "the old file is kept whole";
    const std::string folder = loader->Path.substr(0, loader->Path.find_last_of('/'));
    for (const std::string& name : FileSystem::ListFiles(folder))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "no half-written file is left: " << name;
    // The earlier failure must not leave the saver or the loader in a state that blocks the next
    // attempt.
    ASSERT_TRUE(room.saver->SaveData()) << "with room again, the save goes through";
    FileSystem::Delete(loader->Path);
}
