/*
 * Builds the catalogue's devices and tries them in a small world with a floor: drives, screens,
 * printers, cameras and lights. One test walks over the whole list and checks structure only; the
 * others spawn chosen models and let world time pass so that physics, animation and printing can
 * act. Values and ids that scripts depend on are pinned exactly, while counts are mostly lower
 * bounds so that the catalogue can grow.
 */
#include <gtest/gtest.h>

#include "CatalogueBench.h"

#include "component/CameraDevice.h"
#include "component/Case.h"
#include "component/HardwareSlot.h"
#include "component/Led.h"
#include "component/LedDisplay.h"
#include "component/LightProjector.h"
#include "component/Monitor.h"
#include "component/Motherboard.h"
#include "component/Printer.h"
#include "component/PrinterInk.h"
#include "component/Projector.h"
#include "component/Storage.h"
#include "component/TexturedMonitor.h"
#include "content/Catalogue.h"
#include "content/Content.h"
#include "frame/Main.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Find.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Canvas.h"
#include "support/SlotInsert.h"
#include "support/World.h"
#include "world/CustomPaint.h"
#include "world/Interact.h"

using namespace qx;
using namespace qx::platform;
using namespace qx::component;

namespace {

using Bench = test::CatalogueBench;

// Maps a catalogue kind to the component its model must carry. Some kinds need more than the
// class: ink needs its tag, a camera its view, an LED display its screen. A kind not listed passes
// here and is held only to the item checks in the loop, so a new kind with a class of its own
// needs a line.
bool HasItsClass(const std::string& kind, const GameObject& go) {
    if (kind == "drive") return go.GetComponent<Storage>();
    if (kind == "monitor") return go.GetComponent<Monitor>();
    if (kind == "texturedMonitor") return go.GetComponent<TexturedMonitor>();
    if (kind == "projector") return go.GetComponent<Projector>() && go.GetComponentInChildren<LightProjector>(true);
    if (kind == "printer") return go.GetComponent<Printer>() && go.GetComponent<AudioSource>();
    if (kind == "ink") return go.GetComponent<PrinterInk>() && go.CompareTag("Ink");
    if (kind == "camera") return go.GetComponent<CameraDevice>() && go.GetComponent<CameraDevice>()->Cam();
    if (kind == "ledDisplay") return go.GetComponent<LedDisplay>() && go.GetComponent<LedDisplay>()->screen;
    return true;
}

}  // namespace

TEST(DeviceCatalogue, EveryDeviceModelBuildsWithItsClassAndIsAnItem) {
    Bench bench;
    int models = 0;
    for (const content::CatalogueEntry* entry : content::Catalogue::Entries()) {
        // Devices are picked by the name of the file they come from, not by kind, so a new kind in
        // that file is covered at once.
        if (entry->file.find("devices") == std::string::npos) continue;
        ++models;
        // The model is built directly from its entry and not spawned into the running world, so
        // what follows tests how it is put together, before any frame has run.
        auto go = content::Catalogue::Build(*entry);
        ASSERT_NE(go, nullptr) << entry->spawnId;
        EXPECT_TRUE(HasItsClass(entry->kind, *go)) << entry->spawnId;
        auto* item = go->GetComponent<world::Item>();
        ASSERT_NE(item, nullptr) << entry->spawnId;
        EXPECT_EQ(item->spawnId, entry->spawnId);
        if (auto* display = go->GetComponent<Display>()) {
            EXPECT_TRUE(display->screen && display->screenCanvas && display->noSignal && display->trigger && display->brokenScreenMaterial)
                << entry->spawnId;
            // Both start switched off; they are turned on only when the screen's state calls for
            // it.
            EXPECT_FALSE(display->noSignal->activeSelf());
            EXPECT_FALSE(display->trigger->activeSelf());
        }
    }
    // Without a minimum, the loop would also pass if no device had been loaded.
    EXPECT_GE(models, 14);
}

TEST(DeviceCatalogue, TheBasicKitsDrivesScreenAndDevicesAreWhatScriptsRelyOn) {
    Bench bench;
    auto& hdd = bench.Spawn<Storage>("BasicHDD", {0, 0.1f, 0});
    auto& ssd = bench.Spawn<Storage>("BasicSSD", {0.5f, 0.1f, 0});
    auto& installer = bench.Spawn<Storage>("InstallerUSB", {1, 0.1f, 0});
    EXPECT_EQ(hdd.capacity, 500000);
    EXPECT_EQ(hdd.score, 500);
    EXPECT_TRUE(hdd.breakable) << "a hard disk's platters mind knocks";
    EXPECT_EQ(ssd.capacity, 250000);
    EXPECT_EQ(ssd.score, 2000);
    EXPECT_FALSE(ssd.breakable);
    std::shared_ptr<software::File> boot;
    ASSERT_TRUE(installer.TryGetFile("System/boot.bin", boot));
    // The boot file's content tells systems apart: the installer carries "qxos_ins", whereas the
    // rig for bare computers writes "qxos" to its system drive.
    EXPECT_EQ(boot->content, "qxos_ins");
    EXPECT_TRUE(boot->hidden);
    EXPECT_EQ(boot->StorageSize(), 60000);
    EXPECT_FLOAT_EQ(hdd.health, 100);
    bench.Spawn<Monitor>("BasicMonitor", {2, 0.1f, 0});
    // Device types are plain numbers to scripts: 1 for the printer, 2 for the LED display, 3 for
    // the camera. Renumbering them would break scripts that compare them.
    EXPECT_EQ(bench.Spawn<Printer>("BasicPrinter", {3, 0.1f, 0}).DeviceType(), 1);
    EXPECT_EQ(bench.Spawn<CameraDevice>("BasicCamera", {4, 0.1f, 0}).DeviceType(), 3);
    EXPECT_EQ(bench.Spawn<LedDisplay>("BasicLedDisplay", {5, 0.1f, 0}).DeviceType(), 2);

    // They fit the basic case and board.
    auto& computerCase = bench.Spawn<Case>("BasicCase", {0, 0, 3});
    auto& board = bench.Spawn<Motherboard>("BasicBoard", {2, 0, 3});
    bench.world.Advance(0.2);
    // Stops the test here if slots are missing, since the next lines index into the list.
    ASSERT_GE(computerCase.external.drive.size(), 2u);
    EXPECT_TRUE(test::Insert(bench.world, hdd, *computerCase.external.drive[0]));
    EXPECT_TRUE(test::Insert(bench.world, ssd, *computerCase.external.drive[1]));
    ASSERT_FALSE(board.external.usb.empty());
    EXPECT_TRUE(test::Insert(bench.world, installer, *board.external.usb[0]));
    EXPECT_TRUE(computerCase.external.drive[0]->Ready());
    EXPECT_TRUE(board.external.usb[0]->Ready());
}

TEST(DeviceCatalogue, LightsOfMemoryCoolersAndStripsPlayTheirAnimationWhilePowered) {
    Bench bench;
    for (const char* spawnId : {"BasicRAM", "BasicCooler", "LightBar", "RGBStrip"}) {
        auto& part = bench.Spawn<Hardware>(spawnId, {0, 0.2f, 0});
        auto* led = part.GetComponent<Led>();
        ASSERT_NE(led, nullptr) << spawnId;
        // The light has its material only once a frame has run, so the dark state is checked after
        // it.
        bench.world.Frame();
        ASSERT_TRUE(led->mat) << spawnId;
        EXPECT_FALSE(led->mat->IsKeywordEnabled("_EMISSION")) << spawnId;
        part.Switch(true, false);
        // Time has to pass before the colour is read, because the animation sets it as it plays.
        bench.world.Advance(0.3);
        EXPECT_TRUE(led->mat->IsKeywordEnabled("_EMISSION")) << spawnId;
        EXPECT_NE(led->mat->GetColor("_EmissionColor"), Color::black()) << spawnId;
        EXPECT_EQ(led->lightRenderer->material(), led->mat) << "the light's own copy, not the model's shared look";
        // The next part is spawned at the same spot, so this one has to go first.
        Destroy(&part.gameObject());
    }
    auto& strip = bench.Spawn<Hardware>("RGBStrip", {0, 0.2f, 0});
    ASSERT_EQ(strip.GetComponent<Led>()->animations.size(), 3u) << "the model's own animation";
    EXPECT_FLOAT_EQ(strip.GetComponent<Led>()->animations[0].time, 1.5f);
}

TEST(DeviceCatalogue, APrinterPrintsOntoThePapersOfTheCatalogueAndTakesBlankSheetsAndInk) {
    Bench bench;
    auto& printer = bench.Spawn<Printer>("BasicPrinter", {0, 0, 0});
    bench.world.Advance(1);
    ASSERT_NE(printer.source->clip(), nullptr);
    // The last step is the latest one, so a clip longer than it covers the earlier ones as well.
    EXPECT_GT(printer.source->clip()->length(), printer.printStepIntervals.back()) << "the sound covers every step";
    // Kept as the baseline: printing takes one sheet, and the blank sheet dropped in at the end
    // brings the count back to this number.
    const int paper = printer.RemainingPaper();
    EXPECT_GT(paper, 0);
    EXPECT_TRUE(printer.paperInput->activeSelf());
    EXPECT_FALSE(printer.indicator->activeSelf());

    auto picture = Texture2D::Create(32, 24, TextureFormat::RGB24);
    picture->Fill(Color(0, 0.5f, 1));
    printer.PrintPicture(*picture, false, 1);
    bench.world.Advance(3.5);
    EXPECT_FALSE(printer.Busy());
    EXPECT_EQ(printer.RemainingPaper(), paper - 1);
    int printed = 0;
    for (auto* loader : FindObjectsOfType<world::TextureLoader>()) {
        // Blank sheets carry a loader too; skipping the empty ones leaves only paper with a
        // picture on it.
        if (loader->IsEmpty()) continue;
        ++printed;
        EXPECT_EQ(loader->GetComponent<world::Item>()->spawnId, "PrintedPaper");
        // The front faces negative z, so a sheet that stayed inside the printer would fail this.
        EXPECT_LT(loader->transform().position().z, -0.17f) << "out of the front of the printer";
    }
    EXPECT_EQ(printed, 1);

    // Emptying every tank first makes the refill visible: the colour cartridge fills cyan to 1 and
    // must leave black at 0.
    printer.remainingInk = {0, 0, 0, 0};
    // The cartridge starts half a unit above the printer's origin and gets 1.5 seconds to drop and
    // be taken in. The blank sheet below goes the same way.
    bench.Spawn<PrinterInk>("InkColor", {0, 0.5f, 0.05f});
    bench.world.Advance(1.5);
    EXPECT_FLOAT_EQ(printer.remainingInk.c, 1);
    EXPECT_FLOAT_EQ(printer.remainingInk.k, 0);
    bench.Spawn<world::TextureLoader>("BlankPaper", {0, 0.5f, 0.05f});
    bench.world.Advance(1.5);
    EXPECT_EQ(printer.RemainingPaper(), paper);
}

TEST(DeviceCatalogue, AScreenThatMayZoomOffersZoomInFrontOfItAndTheWayBackStaysOnTop) {
    Bench bench;
    auto& monitor = bench.Spawn<Monitor>("BasicMonitor", {0, 0.1f, 0});
    bench.world.Frame();
    ASSERT_TRUE(monitor.trigger);
    EXPECT_FALSE(monitor.trigger->activeSelf()) << "no zoom while no computer runs on it";
    // Called directly in place of a running computer, which this test does not build.
    monitor.AllowZoom(true);
    auto* offer = monitor.trigger->GetComponent<world::Interact>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->id, "Zoom");
    const auto* zone = monitor.trigger->GetComponent<BoxCollider>();
    ASSERT_TRUE(zone && zone->isTrigger());
    EXPECT_GE(zone->size().z, 1.5f) << "the player standing in front is inside it";

    offer->OnInteract();
    EXPECT_TRUE(monitor.isZoom);
    EXPECT_EQ(monitor.canvas->sortingOrder(), Display::kZoomedSortingOrder);
    // Withdrawing permission also ends a zoom in progress. Otherwise the player would be left
    // zoomed in on a screen that no longer offers a way in, and the canvas would keep its raised
    // order.
    monitor.AllowZoom(false);
    EXPECT_FALSE(monitor.isZoom);
    EXPECT_EQ(monitor.canvas->sortingOrder(), 0);
    EXPECT_FALSE(monitor.trigger->activeSelf());
}
