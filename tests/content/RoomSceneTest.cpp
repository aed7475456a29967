/*
 * Opens whole rooms on a headless world and follows their state from the layout through live
 * objects into the saved file and back. Most tests start a RoomWorld, which sets the shared
 * loader, loads the scene and runs a frame of no time, then change live objects, save, and read
 * the loader's content or a freshly read copy of the file. The reload tests end the first room
 * before they open its path again, so the second can know the state only from disk. The layout
 * tests call RoomBuilder directly and check the wiring and the problems it reports.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "component/AirConditioner.h"
#include "content/Catalogue.h"
#include "content/RoomBuilder.h"
#include "content/RoomWorld.h"
#include "content/menu/ExampleList.h"
#include "frame/MainMenu.h"
#include "frame/MenuManager.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/codec/Json.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "save/ChildItem.h"
#include "save/ContentData.h"
#include "shop/ShopItem.h"
#include "ui/Switch.h"
#include "world/CustomPaint.h"
#include "world/Hook.h"
#include "world/Item.h"
#include "world/Lamp.h"
#include "world/Platform.h"
#include "world/Seat.h"
#include "world/props/HiddenRoom.h"

using namespace qx;
using namespace qx::platform;
using qx::test::RoomWorld;
using save_management::DataLoader;
using Value = nlohmann::ordered_json;

namespace {

// Offsets from kStartRoomSceneIndex, which RoomWorld adds to find the scene. The order must match
// RoomBuilder::Layouts(), as the first test checks: 0 is "Room" and 1 is "Loft".
constexpr int kRoom = 0, kLoft = 1;

template <class T>
T* Find() {
    return FindObjectOfType<T>(true);
}

// Red and blue stay even while green climbs from left to right: with c.g at 0.5 and size 8, the
// columns run from 0 to 0.5 * 7 / 8 = 0.4375.
std::vector<std::uint8_t> Picture(Color c, int size = 8) {
    Texture2D t(size, size, TextureFormat::RGB24);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t.SetPixel(x, y, Color(c.r, c.g * static_cast<float>(x) / static_cast<float>(size), c.b));
    return t.EncodeToPNG();
}

// Distance is measured between world positions and the limit itself is outside: with a radius of
// 0.1, an item exactly 0.1 away is not counted.
int ItemsNear(Vector3 point, const std::string& spawnId, float radius = 0.3f) {
    int n = 0;
    for (world::Item* item : FindObjectsOfType<world::Item>()) {
        if (item->spawnId == spawnId && glm::length(item->transform().position() - point) < radius) ++n;
    }
    return n;
}

// The saved file as text, unscrambled: header line and content.
std::string SavedText(RoomWorld& room) {
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this function
    // returns a string.
    EXPECT_TRUE(room.saver().SaveData());
    // A second loader reads the file from disk, so the text is what was really written and not
    // what the room's own loader still holds in memory.
    DataLoader reread(room.loader().Path);
    reread.LoadFromPath();
    return reread.ToText();
}

}  // namespace

TEST(RoomScenes, EveryLayoutIsASceneWithItsRoomAndControllers) {
    // RoomWorld registers the content itself; this test builds layouts without one and has to do
    // it first.
    content::RegisterContent();
    const auto& layouts = content::RoomBuilder::Layouts();
    // Stops here when a layout is absent, before the fixed indices 0 and 1 are used.
    ASSERT_GE(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].index, content::kStartRoomSceneIndex);
    EXPECT_EQ(layouts[0].scene, "Room");
    EXPECT_EQ(layouts[1].index, content::kStartRoomSceneIndex + 1);
    EXPECT_EQ(layouts[1].scene, "Loft");
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(layouts[i].scene);
        std::vector<std::string> problems;
        // A new world for each layout, so the walls counted below belong to this layout alone.
        test::World world;
        content::RoomWiring wiring = content::RoomBuilder::Build(layouts[i], &problems);
        // The streamed part is evaluated only when the expectation fails, and then the list has a
        // first element.
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_TRUE(wiring.packagePoint && wiring.portalPoint && wiring.portal);
        EXPECT_TRUE(wiring.lampSwitch && wiring.lamp);
        EXPECT_TRUE(wiring.airConditioner && wiring.acTrigger && wiring.acSwitch);
        ASSERT_TRUE(wiring.preset);
        // The furniture of a new room is built switched off. The saver turns it on for a new room
        // and leaves it off when items come from a save.
        EXPECT_FALSE(wiring.preset->activeSelf());
        EXPECT_GE(wiring.preset->childCount(), 8u);
        int walls = 0;
        // Walls count only as direct children of a root object; a tagged root or a deeper
        // descendant adds nothing.
        for (GameObject* root : world.engine().activeScene().GetRootGameObjects())
            for (const auto& child : root->children()) walls += child->CompareTag("Wall");
        EXPECT_GE(walls, 4);
        // The door and the portal stand inside the room, above its floor.
        EXPECT_GT(wiring.packagePoint->position().y, 0);
        EXPECT_GT(wiring.portalPoint->position().y, 0);
    }
}

TEST(RoomScenes, ANewRoomShowsItsPresetAndTheHeadsUpDisplay) {
    RoomWorld room(RoomWorld::NewRoom(kRoom));
    EXPECT_TRUE(room.saver().preset->activeInHierarchy());
    EXPECT_GE(FindObjectsOfType<world::Item>().size(), 8u);
    // NewRoom's header starts the room with 2000 coins.
    EXPECT_EQ(room.main().moneyText->text(), "2,000$");
    EXPECT_TRUE(room.main().others->activeInHierarchy());
    EXPECT_FALSE(room.main().focus->activeSelf());
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(room.player().GetComponent<CharacterController>(), nullptr);
    // Every item of the preset drew an id of its own.
    std::set<std::int32_t> ids;
    for (world::Item* item : FindObjectsOfType<world::Item>()) {
        EXPECT_NE(item->Id(), 0) << item->spawnId;
        ids.insert(item->Id());
    }
    // The set drops repeated ids, so two items sharing one would make it smaller than the number
    // of items.
    EXPECT_EQ(ids.size(), FindObjectsOfType<world::Item>().size());
    // The pause button opens the pause menu; the back input closes it.
    room.main().pauseButton->Press();
    EXPECT_TRUE(room.main().paused);
    EXPECT_EQ(room.main().menuManager->topName(), "Pause");
    room.main().HidePauseMenu();
    EXPECT_FALSE(room.main().paused);
}

TEST(RoomScenes, DoorDeliveriesRingOnceAndArriveHalfASecondApart) {
    RoomWorld room(RoomWorld::NewRoom(kRoom));
    // Attached before the first purchase, so its counts cover every sound of the deliveries.
    AudioRecorder recorder(room.world.engine());
    shop::ShopItem mug;
    mug.name = "Mug";
    mug.price = 10;
    mug.spawn = Resources::Load("Components/Mug");
    const Vector3 door = room.main().packagePoint->position();
    // Counted in the whole room: each new one lands where the last one lies and pushes it.
    auto mugs = [] {
        int n = 0;
        for (world::Item* item : FindObjectsOfType<world::Item>()) n += item->spawnId == "Mug";
        return n;
    };
    const int before = mugs();
    for (int i = 0; i < 3; ++i) room.main().Buy(mug);
    // The price is taken when buying, not on arrival: 2000 - 3 * 10 = 1970 while all three mugs
    // are still on their way.
    EXPECT_EQ(room.main().Money(), 1970);

    // Frames of 1/64 s add up exactly: probe the frame before and the frame of each moment.
    const double frame = 1.0 / 64;
    // Takes a moment on the engine's clock, not a duration, and advances by what is left until
    // then. Calls must therefore go forward in time.
    auto at = [&](double seconds) { room.world.Advance(seconds - room.world.engine().time().time, frame); };
    at(5 - frame);
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Started, "DoorBell"), 0);
    at(5);
    // The fifth second brings no mug yet; the first one follows half a second later.
    EXPECT_EQ(mugs(), before);
    const double arrivals[] = {5.5, 6.0, 6.5};
    for (int i = 0; i < 3; ++i) {
        at(arrivals[i] - frame);
        // For i = 1 the frame at 5.984375 s must still show before + 1 mugs, and the one at 6.0 s
        // before + 2. An arrival one frame early or late fails one of the two.
        EXPECT_EQ(mugs(), before + i) << "before " << arrivals[i];
        at(arrivals[i]);
        EXPECT_EQ(mugs(), before + i + 1) << "after " << arrivals[i];
        // At least one and not an exact number, because earlier mugs may still lie at the door or
        // have been pushed out of the small radius.
        EXPECT_GE(ItemsNear(door, "Mug", 0.1f), 1) << "at the door at " << arrivals[i];
    }
    at(8);
    // Counted after the last arrival, so the single ring stands for the whole batch of three
    // orders.
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Started, "DoorBell"), 1);
    EXPECT_FALSE(room.main().delivering);
}

TEST(RoomScenes, LargeItemsComeThroughThePortalAtOnce) {
    RoomWorld room(RoomWorld::NewRoom(kLoft));
    shop::ShopItem sofa;
    sofa.name = "Sofa";
    sofa.price = 500;
    sofa.large = true;
    sofa.spawn = Resources::Load("Components/Sofa");
    const Vector3 portal = room.main().portalPoint->position();
    // The radius can be this tight because the count is repeated straight after Buy, before a
    // frame could move the sofa.
    const int before = ItemsNear(portal, "Sofa", 0.05f);
    room.main().Buy(sofa);
    // No frame has run since the purchase: a large item is placed within Buy itself and never
    // joins the waiting orders.
    EXPECT_EQ(ItemsNear(portal, "Sofa", 0.05f), before + 1);
    EXPECT_EQ(room.main().ordersWaiting(), 0u);
    // The portal's animation needs a frame to enter its state, unlike the sofa. After the 2.5 s
    // below it has played out and hidden the ring again.
    room.world.Frame(0.02);
    EXPECT_TRUE(room.main().portal->IsInState("Show"));
    GameObject* ring = room.main().portal->gameObject().Find("Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeSelf());
    room.world.Advance(2.5);
    EXPECT_TRUE(room.main().portal->IsInState("Idle"));
    EXPECT_FALSE(ring->activeSelf());
}

TEST(RoomScenes, HeadingAndPitchAreSavedNormalised) {
    RoomWorld room(RoomWorld::NewRoom(kRoom));
    save_management::PlayerData pose;
    pose.x = 1;
    pose.y = 0.92f;
    pose.z = -1;
    pose.ry = -90;
    pose.rx = 350;
    room.player().LoadPlayer(pose);
    room.world.Frame(0);  // the player looks: the pitch stays within its limits
    // The returned text is not needed here. The call is made for its save, after which the room's
    // own loader holds the new content.
    SavedText(room);
    Value content = Json::Parse(*room.loader().Content);
    // Heading is saved as a positive angle and pitch as a signed one: -90 + 360 = 270, and 350 -
    // 360 = -10. The camera itself still reports its pitch as 350.
    EXPECT_NEAR(content["playerData"]["ry"].get<float>(), 270, 1e-3);
    EXPECT_NEAR(content["playerData"]["rx"].get<float>(), -10, 1e-3);
    EXPECT_NEAR(content["playerData"]["x"].get<float>(), 1, 1e-5);
    EXPECT_NEAR(room.player().cam->localEulerAngles().x, 350, 1e-3);

    // Turned by hand past a full turn and looking down.
    room.player().transform().SetRotation(Euler(0, 725, 0));
    room.player().cam->SetLocalRotation(Euler(30, 0, 0));
    SavedText(room);
    content = Json::Parse(*room.loader().Content);
    EXPECT_NEAR(content["playerData"]["ry"].get<float>(), 5, 1e-3);
    EXPECT_NEAR(content["playerData"]["rx"].get<float>(), 30, 1e-3);
}

TEST(RoomScenes, TheLampsStateGoesIntoTheHeaderAndComesBack) {
    std::string path;
    {
        // This room, its world and the shared loader all end with the block, before the same path
        // is opened again.
        RoomWorld room(RoomWorld::NewRoom(kRoom));
        path = room.loader().Path;
        world::Lamp* lamp = Find<world::Lamp>();
        ASSERT_NE(lamp, nullptr);
        ASSERT_FALSE(lamp->lights.empty());
        // Only the switch is touched; the lamp and its light must follow it.
        room.saver().lamp->SetIsOn(false);
        EXPECT_FALSE(lamp->IsOn());
        EXPECT_FALSE(lamp->lights.front()->enabled());
        ASSERT_TRUE(room.saver().SaveData());
        // NewRoom set the header's light to true, so false here shows that saving copied the
        // lamp's state into it.
        EXPECT_FALSE(room.loader().GameData->light);
    }
    auto loader = std::make_shared<DataLoader>(path);
    loader->LoadFromPath();
    ASSERT_TRUE(loader->GameData);
    EXPECT_FALSE(loader->GameData->light);
    RoomWorld again(loader);
    // Looked up again, since the first room's lamp went with its world.
    world::Lamp* lamp = Find<world::Lamp>();
    EXPECT_FALSE(again.saver().lamp->IsOn());
    EXPECT_FALSE(lamp->IsOn());
    EXPECT_FALSE(lamp->lights.front()->enabled());
    // The restored switch must still drive the light, not merely show the saved state.
    again.saver().lamp->SetIsOn(true);
    EXPECT_TRUE(lamp->lights.front()->enabled());
}

TEST(RoomScenes, TheLiftsPositionAndNextTripAreSavedUnderElv) {
    std::string path;
    // Kept outside the block because the lift itself is gone once the first room closes.
    Vector3 stopped;
    {
        RoomWorld room(RoomWorld::NewRoom(kLoft));
        path = room.loader().Path;
        world::Platform* lift = Find<world::Platform>();
        ASSERT_NE(lift, nullptr);
        ASSERT_EQ(room.saver().sceneObjects.size(), 1u);
        EXPECT_FALSE(lift->goA);
        lift->Move();  // up, towards point B
        // Forty steps of 0.02 s, long enough to leave point A and too short to reach point B.
        room.world.Advance(0.8, 0.02);
        lift->Move();  // stopped half-way: the next trip goes back down
        EXPECT_FALSE(lift->moving());
        // goA names the direction of the next trip. It was false before the ride up and turns true
        // once the lift has been stopped on the way.
        EXPECT_TRUE(lift->goA);
        stopped = lift->transform().position();
        // The margins of 0.1 rule out a lift that never left or had already arrived, where a
        // wrongly saved position could pass for a right one.
        EXPECT_GT(stopped.y, lift->pointA.y + 0.1f);
        EXPECT_LT(stopped.y, lift->pointB.y - 0.1f);
        SavedText(room);
        const Value content = Json::Parse(*room.loader().Content);
        ASSERT_TRUE(content["scene"].contains("elv"));
        EXPECT_EQ(content["scene"]["elv"]["goA"], true);
        EXPECT_NEAR(content["scene"]["elv"]["pos"]["y"].get<float>(), stopped.y, 1e-5);
    }
    auto loader = std::make_shared<DataLoader>(path);
    loader->LoadFromPath();
    RoomWorld again(loader);
    world::Platform* lift = Find<world::Platform>();
    EXPECT_TRUE(lift->goA);
    EXPECT_NEAR(lift->transform().position().y, stopped.y, 1e-5);
}

// A room with one of every model of the catalogue, each in a state other than its template's,
// saved, opened in a fresh world and saved again: the two files are the same, byte for byte.
TEST(RoomScenes, ARoomOfEveryKindSavesTheSameAfterReloading) {
    std::string first, path;
    {
        RoomWorld room(RoomWorld::NewRoom(kLoft));
        path = room.loader().Path;
        int n = 0;
        for (const content::CatalogueEntry* entry : content::Catalogue::Entries()) {
            for (int copy = 0; copy < 2; ++copy) {
                // Fourteen entries to a row, 0.6 apart, with the second copy half a unit above the
                // first. Entry 15 stands in column 1 of row 1: x = -4 + 0.6 = -3.4 and z = -3 +
                // 0.6 = -2.4.
                const Vector3 at(-4.0f + 0.6f * static_cast<float>(n % 14), 1.0f + 0.5f * static_cast<float>(copy),
                                 -3.0f + 0.6f * static_cast<float>(n / 14));
                // Each entry gets a heading of its own, and from entry 22 on it passes a full
                // turn: 17 * 22 = 374.
                GameObject* go = Instantiate(*Resources::Load("Components/" + entry->spawnId), at, Euler(0, 17.0f * n, 0));
                ASSERT_NE(go, nullptr) << entry->spawnId;
            }
            ++n;
        }
        // Lets the new items start before they are changed, without any time passing.
        room.world.Frame(0);
        std::vector<world::Item*> items = FindObjectsOfType<world::Item>();
        ASSERT_GE(items.size(), 40u);

        // Change what each kind keeps.
        int painted = 0;
        for (world::Item* item : items) {
            GameObject& go = item->gameObject();
            if (auto* hook = go.GetComponent<world::Hook>()) hook->SetHooked(true);
            if (auto* paint = go.GetComponent<world::CustomPaint>()) {
                auto bytes = Picture(Color(0.9f, 0.5f, 0.1f));
                paint->SetTexture(std::make_shared<Texture2D>(8, 8), bytes);
                ++painted;
            }
            // Pictures go to loaders met at an even count and the others stay bare, so both cases
            // reach the file. The counter is shared with the painted items above and moves here
            // only when the item has a loader.
            if (auto* loader = go.GetComponent<world::TextureLoader>(); loader && painted++ % 2 == 0)
                loader->SetTexture(std::make_shared<Texture2D>(8, 8), Picture(Color(0.2f, 0.4f, 0.8f)));
            if (auto* child = go.GetComponent<save_management::ChildItem>())
                child->target->SetLocalRotation(Euler(-35, 0, 0));
            if (item->spawnId == "Desk") item->glue = true;
        }
        world::Seat* seat = Find<world::Seat>();
        ASSERT_NE(seat, nullptr);
        seat->Sit();
        room.saver().lamp->SetIsOn(false);
        room.saver().airConditioner->SetTargetTemperature(24);
        room.saver().airConditioner->SetPower(true);
        room.main().SetMoney(123456, true);
        room.main().playTime = 321.5f;
        world::Platform* lift = Find<world::Platform>();
        lift->transform().SetPosition(lift->transform().position() + Vector3(0, 1.25f, 0));
        lift->goA = true;
        // Again a frame of no time: the changes settle, but nothing gets to move before the save.
        room.world.Frame(0);
        first = SavedText(room);
        const Value content = Json::Parse(*room.loader().Content);
        // Each item found in the room has one entry in the file, the preset's furniture included.
        EXPECT_EQ(content["itemData"].size(), FindObjectsOfType<world::Item>().size());
    }
    auto loader = std::make_shared<DataLoader>(path);
    loader->LoadFromPath();
    RoomWorld again(loader);
    // The furniture comes back from the saved items; an active preset would put a second set
    // beside it.
    EXPECT_FALSE(again.saver().preset->activeSelf());
    EXPECT_TRUE(again.player().sit);
    const std::string second = SavedText(again);
    EXPECT_EQ(first.size(), second.size());
    // A plain comparison keeps a failure readable: instead of both whole files it prints 400
    // characters of each, starting 200 before the first difference or at 0 if that is nearer. A
    // difference at 1000 shows 800 to 1199.
    EXPECT_TRUE(first == second) << "the first difference is at " << std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin()
                                 << ":\n" << first.substr(std::max<std::ptrdiff_t>(0, std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin() - 200), 400)
                                 << "\n---\n" << second.substr(std::max<std::ptrdiff_t>(0, std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin() - 200), 400);
}

TEST(RoomScenes, ABrokenPieceOfALayoutIsLeftOutAndTheRestIsBuilt) {
    content::RegisterContent();
    const auto problems = content::RoomBuilder::LoadTexts(
        R"({"fixtures":[{"name":"TestDoor","role":"door","parts":[{"size":[1,2,0.1]}],"packagePoint":{"pos":[0,0,1]}},
                        {"name":"TestLamp","role":"lamp","glow":"Nowhere"}]})",
        {R"({"scene":"Broken","index":90,
             "structure":[{"name":"Floor","parts":[{"size":[4,0.1,4]}],"colliders":"parts"},{"name":"Bad","parts":[{"shape":"cone"}]}],
             "fixtures":[{"fixture":"TestDoor","pos":[0,0,-2]},{"fixture":"NoSuchFixture"},{"fixture":"TestLamp"}],
             "preset":[{"spawn":"Desk"},{"spawn":"NoSuchModel"}],
             "player":{"pos":[0,1,0],"heading":90}})",
         R"({"scene":"Nameless"})", "not json"});
    // The layout without an index and the text that is not JSON. The faulty pieces inside "Broken"
    // do not count here, because they are reported only when it is built.
    EXPECT_EQ(problems.size(), 2u);
    const content::RoomLayout* layout = content::RoomBuilder::Find(90);
    ASSERT_NE(layout, nullptr);
    test::World world;
    std::vector<std::string> built;
    content::RoomWiring wiring = content::RoomBuilder::Build(*layout, &built);
    // Problems come in building order: structure, then fixtures, then preset. The checks below
    // rely on that order.
    ASSERT_EQ(built.size(), 4u);
    EXPECT_NE(built[0].find("cone"), std::string::npos) << built[0];
    EXPECT_NE(built[1].find("NoSuchFixture"), std::string::npos) << built[1];
    EXPECT_NE(built[2].find("Nowhere"), std::string::npos) << built[2];
    EXPECT_NE(built[3].find("NoSuchModel"), std::string::npos) << built[3];
    ASSERT_TRUE(wiring.packagePoint);
    // The point is given relative to its door: the door stands at z = -2 and the point 1 in front
    // of it, giving -1.
    EXPECT_NEAR(wiring.packagePoint->position().z, -1, 1e-5f);
    ASSERT_TRUE(wiring.preset);
    // The desk alone; the unknown model leaves no empty child behind.
    EXPECT_EQ(wiring.preset->childCount(), 1u);
    EXPECT_FLOAT_EQ(wiring.spawnHeading, 90);
    EXPECT_NE(world.engine().activeScene().GetRootGameObjects().front()->Find("Floor"), nullptr);
}

TEST(RoomScenes, TheOldPlaqueOfTheFirstRoomLeadsToTheHiddenRoomWhichTheExamplesListKeepsSecret) {
    RoomWorld room(RoomWorld::NewRoom(kRoom));
    auto* plaque = Find<world::HiddenRoom>();
    ASSERT_NE(plaque, nullptr);
    EXPECT_EQ(plaque->clickCount, 3);
    const auto names = content::menu::ExampleList::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), world::HiddenRoom::kExample), 0);

    ASSERT_TRUE(frame::MainMenu::OpenExample(world::HiddenRoom::kExample));
    // The example's scene is not checked straight after the call; a few frames give the change of
    // scene time to happen.
    for (int i = 0; i < 5; ++i) room.world.Frame();
    EXPECT_EQ(room.world.engine().scenes().GetActiveScene().buildIndex(), content::kStartRoomSceneIndex + kLoft) << "the loft's layout";
    ASSERT_NE(frame::Main::Instance(), nullptr);
    EXPECT_TRUE(room.main().example) << "opened as an example room, which is never saved";
    // loader() reads the shared slot on each call, so after the change of scene it gives the
    // example's loader and not the one this test began with.
    EXPECT_EQ(room.loader().GameData->roomName, world::HiddenRoom::kExample);
}
