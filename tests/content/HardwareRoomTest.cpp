/*
 * Round-trip tests of saving: each test builds a room, changes live components in it, saves, and
 * lets that room go out of scope before a second room is made from the same path. Only the path
 * and the item ids cross from the first room to the second, since references into the first end
 * with it. Parts are therefore found again by id through frame::Main once the second room exists,
 * and compared with what was set before.
 */
#include <gtest/gtest.h>

#include "RoomWorld.h"
#include "component/CPU.h"
#include "component/Case.h"
#include "component/ContainerCooler.h"
#include "component/Display.h"
#include "component/HardwareSlot.h"
#include "component/Led.h"
#include "component/LedDisplay.h"
#include "component/Motherboard.h"
#include "component/Printer.h"
#include "component/Storage.h"
#include "component/software/File.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "support/SlotInsert.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::component;
using test::RoomWorld;

namespace {

// The spawnId must name a template whose root carries a T, as the result is dereferenced at once.
// The check is an EXPECT because gtest's ASSERT macros return without a value and so cannot stand
// in a function that returns a reference.
template <class T>
T& Spawn(RoomWorld& room, const std::string& spawnId, Vector3 at) {
    GameObject* go = room.world.engine().Instantiate("Components/" + spawnId, at, IdentityRotation());
    EXPECT_NE(go, nullptr) << spawnId;
    return *go->GetComponent<T>();
}

// Null has two causes, an id that no item has and an item without a T, so callers assert on the
// pointer before they use it.
template <class T>
T* ById(std::int32_t id) {
    world::Item* item = frame::Main::Instance()->GetItemById(id);
    return item ? item->GetComponent<T>() : nullptr;
}

}  // namespace

// A computer built in a room, saved with a broken card, a half-full nitrogen pot, a boot order and
// a linked screen, comes back assembled with all of them, switched off.
TEST(HardwareRoom, ASavedComputerComesBackAssembledWithItsState) {
    std::string path;
    // Only screenId needs a starting value: 0 means that no screen was linked, and it skips the
    // monitor checks at the end.
    std::int32_t caseId, boardId, cpuId, gpuId, potId, burntId, screenId = 0;
    {
        // The inner scope ends this room before the second one is built. Whatever later steps
        // need, the path and the ids, is copied into the variables outside it.
        RoomWorld room(RoomWorld::NewRoom(0));
        path = room.loader().Path;
        auto& computerCase = Spawn<Case>(room, "BasicCase", {0.3f, 0.77f, 3.25f});
        auto& board = Spawn<Motherboard>(room, "BasicBoard", {-1, 0.1f, 1});
        auto& cpu = Spawn<CPU>(room, "BasicCPU", {-1.3f, 0.1f, 1});
        auto& gpu = Spawn<Hardware>(room, "BasicGPU", {-1.6f, 0.1f, 1});
        auto& pot = Spawn<ContainerCooler>(room, "NitrogenPot", {-1.9f, 0.1f, 1.5f});
        auto& burnt = Spawn<CPU>(room, "FastCPU", {-2.1f, 0.1f, 1.5f});
        room.world.Advance(0.5);
        // The board goes into the case's slot, then the processor and the card go into slots of
        // the board itself. The pot and the second processor are left loose, so the save covers
        // both held and free items.
        ASSERT_TRUE(test::Insert(room.world, board, *computerCase.motherboard));
        ASSERT_TRUE(test::Insert(room.world, cpu, *board.external.CPU[0]));
        ASSERT_TRUE(test::Insert(room.world, gpu, *board.external.GPU[0]));
        // The card breaks only after it is seated, which gives the case checked after loading: a
        // slot that is in use but not ready. The loose processor is broken the other way, by
        // overheating.
        gpu.Damage();
        burnt.OverHeat();
        // With loss at 0 the pot keeps its 0.4 through the second that the world still advances
        // before the save.
        pot.amount = 0.4f;
        pot.loss = 0;
        // The board's own id sits between two plain numbers. The list is compared whole, so all
        // three must come back unchanged and in this order.
        board.BiosSettings.order = {0x2A, board.Id(), -7};
        if (const Template* monitor = Resources::Load("Components/BasicMonitor")) {
            GameObject* go = room.world.engine().Instantiate(*monitor, Vector3(0.9f, 0.8f, 3.3f), IdentityRotation());
            room.world.Advance(0.2);
            if (auto* display = go->GetComponent<Display>()) {
                board.ConnectMonitor(*display);
                screenId = display->Id();
            }
        }
        room.world.Advance(1);
        caseId = computerCase.GetComponent<world::Item>()->Id();
        boardId = board.Id();
        cpuId = cpu.Id();
        gpuId = gpu.Id();
        potId = pot.Id();
        burntId = burnt.Id();
        // A failed ASSERT leaves the whole test, so nothing below tries to load a save that was
        // not written.
        ASSERT_TRUE(room.saver().SaveData());
    }
    auto loader = std::make_shared<save_management::DataLoader>(path);
    // The data is read before the loader goes to RoomWorld, so the room is built from a filled
    // loader.
    loader->LoadFromPath();
    RoomWorld again(loader);
    // The pot is looked up and checked ahead of the first Advance, because nothing in this room
    // sets its loss to 0.
    auto* pot = ById<ContainerCooler>(potId);
    ASSERT_TRUE(pot);
    EXPECT_FLOAT_EQ(pot->amount, 0.4f) << "read back before a frame boils any off";
    again.world.Advance(0.5);
    auto* computerCase = ById<Case>(caseId);
    auto* board = ById<Motherboard>(boardId);
    auto* cpu = ById<CPU>(cpuId);
    auto* gpu = ById<Hardware>(gpuId);
    auto* burnt = ById<CPU>(burntId);
    ASSERT_TRUE(computerCase && board && cpu && gpu && burnt);

    // The parts were put back where they were held, and their slots took them again, silently.
    EXPECT_TRUE(computerCase->motherboard->Ready());
    EXPECT_EQ(computerCase->motherboard->Hardware(), board);
    // Exactly one processor may be listed: the burnt one was never put into a slot and must not
    // turn up here.
    EXPECT_EQ(board->GetHardwares(HardwareType::CPU), std::vector<Hardware*>{cpu});
    EXPECT_TRUE(board->external.GPU[0]->isUsing);
    EXPECT_FALSE(board->external.GPU[0]->Ready()) << "the broken card hangs in its slot, not counted";
    EXPECT_TRUE(gpu->Damaged());
    EXPECT_FALSE(cpu->Damaged());
    EXPECT_TRUE(burnt->Damaged());
    again.world.Advance(1.1);
    auto* lid = burnt->gameObject().Find("Lid")->GetComponent<Renderer>();
    EXPECT_EQ(lid->material()->color(), burnt->burnedColor) << "loaded broken, it burns again";
    // Compared with the number noted in the first room, so this also relies on the board keeping
    // its id through the save.
    EXPECT_EQ(board->BiosSettings.order, (std::vector<std::int32_t>{0x2A, boardId, -7}));
    EXPECT_FALSE(board->Running());
    if (screenId != 0) {
        ASSERT_TRUE(board->monitor);
        EXPECT_EQ(board->monitor->Id(), screenId);
    }
}

// Loose peripherals and parts keep what the player gave them: a drive's files, name and password,
// a printer's inks and paper, an LED display's uploaded pictures and a memory module's colours.
TEST(HardwareRoom, SavedPeripheralsAndLightsKeepTheirState) {
    using Point = Led::AnimationPoint;
    const std::vector<Point> colours = {{Led::FadeType::None, Color(0, 0, 1, 1), 2}, {Led::FadeType::Fade, Color(1, 1, 0, 1), 0.5f}};
    // Both colours are opaque because the textures made from them are RGB24, which stores no alpha
    // to compare.
    const Color32 pictures[] = {{255, 0, 0, 255}, {0, 255, 0, 255}};
    std::string path;
    std::int32_t driveId, printerId, signId, ramId;
    {
        RoomWorld room(RoomWorld::NewRoom(0));
        path = room.loader().Path;
        auto& drive = Spawn<Storage>(room, "BasicHDD", {-1, 0.1f, 1});
        auto& printer = Spawn<Printer>(room, "BasicPrinter", {-1.5f, 0.1f, 1});
        auto& sign = Spawn<LedDisplay>(room, "BasicLedDisplay", {-2, 0.1f, 1});
        auto& ram = Spawn<Hardware>(room, "BasicRAM", {-2.5f, 0.1f, 1});
        room.world.Advance(0.5);
        drive.Write("notes.txt", "hello");
        drive.storageName = "Work";
        drive.password = "secret";
        // Four different amounts, so that swapped inks would show. The list fills y, m, c, k in
        // that order, as the checks after loading read them: y 0.25, m 0.5, c 0.75, k 0.125.
        printer.remainingInk = {0.25f, 0.5f, 0.75f, 0.125f};
        printer.SetRemainingPaper(3);
        std::vector<std::shared_ptr<Texture2D>> frames;
        for (const Color32& c : pictures) {
            // Each picture is made in the display's own targetResolution and filled with one
            // colour, which is why a single pixel is enough to recognise it later.
            frames.push_back(Texture2D::Create(sign.targetResolution.x, sign.targetResolution.y, TextureFormat::RGB24));
            frames.back()->Fill(c);
        }
        sign.UploadPattern(frames, 0.25f);
        ram.GetComponent<Led>()->ChangedAnimation(colours);
        driveId = drive.Id();
        printerId = printer.Id();
        signId = sign.GetComponent<world::Item>()->Id();
        ramId = ram.Id();
        ASSERT_TRUE(room.saver().SaveData());
    }
    auto loader = std::make_shared<save_management::DataLoader>(path);
    loader->LoadFromPath();
    RoomWorld again(loader);
    again.world.Advance(0.1);
    auto* drive = ById<Storage>(driveId);
    auto* printer = ById<Printer>(printerId);
    auto* sign = ById<LedDisplay>(signId);
    auto* ram = ById<Hardware>(ramId);
    ASSERT_TRUE(drive && printer && sign && ram);

    std::shared_ptr<software::File> notes;
    // An ASSERT, since notes is dereferenced on the next line and is only filled when the file is
    // found.
    ASSERT_TRUE(drive->TryGetFile("notes.txt", notes));
    EXPECT_EQ(notes->content, "hello");
    EXPECT_EQ(drive->storageName, "Work");
    EXPECT_EQ(drive->password, "secret");
    EXPECT_FLOAT_EQ(printer->remainingInk.y, 0.25f);
    EXPECT_FLOAT_EQ(printer->remainingInk.m, 0.5f);
    EXPECT_FLOAT_EQ(printer->remainingInk.c, 0.75f);
    EXPECT_FLOAT_EQ(printer->remainingInk.k, 0.125f);
    EXPECT_EQ(printer->RemainingPaper(), 3);
    EXPECT_EQ(sign->type, LedDisplay::DisplayType::Custom);
    // The count is asserted first because the loop indexes both textures. Comparing by index also
    // checks that the pictures kept their order.
    ASSERT_EQ(sign->customTextures.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(sign->customTextures[i]->GetPixel32(1, 1), pictures[i]) << i;
    EXPECT_EQ(ram->GetComponent<Led>()->animations, colours);
}
