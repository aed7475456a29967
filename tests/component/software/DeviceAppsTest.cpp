/*
 * Drives the device manager and the light settings app on a simulated computer, through screen
 * taps, direct calls and advances of the simulated clock. Desk boots a computer with both programs
 * on its drive and can place devices near its board; Lit adds lights to memory and cooler parts.
 * The device tests let a search run past its end, then compare the app's rows with the pairing
 * list stored by the system. The light tests change the editor's values and compare the Led
 * components with the blocks that show them.
 */
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "component/Cooler.h"
#include "component/Led.h"
#include "component/software/ColorSettings.h"
#include "component/software/DeviceItem.h"
#include "component/software/MyDevices.h"
#include "component/software/os/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace qx;
using component::Device;
using component::Led;
using component::software::ColorSettings;
using component::software::DeviceItem;
using component::software::MyDevices;
using component::software::os::DeviceDetail;
using component::software::os::WirelessDeviceList;
using test::ToolComputer;

namespace {

// Members are initialised in the order declared: the computer is built from the world, and the os
// pointer comes from booting that computer, so the three must not be reordered.
struct Desk {
    test::SystemWorld world;
    ToolComputer pc;
    test::OperatingSystem* os;

    explicit Desk(std::vector<std::shared_ptr<test::File>> files = {}) : pc(world, WithApps(std::move(files))), os(&pc.BootToDesktop()) {}
    static std::vector<std::shared_ptr<test::File>> WithApps(std::vector<std::shared_ptr<test::File>> files) {
        for (const char* app : {"MyDevices", "ColorSettings"}) files.push_back(test::Program(app));
        return files;
    }
    // The distance runs along x from the board. One frame passes before the device is handed back,
    // so the world has already stepped with it in place.
    Device& Near(const std::string& name, std::int32_t type, float distance = 1) {
        Device& device = test::MakeDevice(name, type, pc.pc.board().transform().position() + platform::Vector3(distance, 0, 0));
        world.Frame();
        return device;
    }
    // Reads the list through a new WirelessDeviceList at each call, so a test sees what is stored
    // and not what the open app holds in its rows.
    std::vector<DeviceDetail> Paired() const { return WirelessDeviceList(*os).ListAllDevices(); }
};

// Looks a row up by the name in its detail, skipping empty entries; with two rows of one name the
// first wins. The reference is to the app's own row, so look it up again after a search or a
// rename, which can drop rows or change names.
const DeviceItem& Row(const MyDevices& app, const std::string& name) {
    for (const auto& row : app.selections) {
        if (row && row->detail.name == name) return *row;
    }
    throw std::runtime_error("no row " + name);
}

std::string Status(const MyDevices& app, const std::string& name) { return Row(app, name).statusText->text(); }
bool Shown(const platform::Button* button) { return button && button->gameObject().activeSelf(); }

}  // namespace

TEST(MyDevices, APairedDeviceInRangeIsReadyAnotherOfflineAndANewOneOffersToConnect) {
    Desk desk;
    Device& printer = desk.Near("Printer", 1);
    Device& camera = desk.Near("Camera", 3);
    // The printer is saved under another name but with its real id, so finding it again proves
    // that pairings are matched by id. No device is placed for 0x7777, which makes that row the
    // offline one.
    WirelessDeviceList(*desk.os).Save({{"Old Printer Name", 1, printer.Id()}, {"Lost Display", 2, 0x7777}});

    MyDevices& app = desk.pc.Open<MyDevices>("MyDevices.exe");
    ASSERT_EQ(app.selections.size(), 2u);
    EXPECT_EQ(Status(app, "Old Printer Name"), "-");
    EXPECT_TRUE(app.loading->activeSelf()) << "the search starts at once";
    // The two advances stop 0.1 seconds before and 0.1 seconds after the end of the search, so a
    // search that is too short fails as well as one that is too long.
    desk.world.Advance(MyDevices::kSearchSeconds - 0.1);
    EXPECT_TRUE(app.loading->activeSelf());
    desk.world.Advance(0.2);
    EXPECT_FALSE(app.loading->activeSelf());

    ASSERT_EQ(app.selections.size(), 3u);
    EXPECT_EQ(Status(app, "Printer"), "Ready") << "the row takes the device's current name";
    EXPECT_EQ(Status(app, "Lost Display"), "Offline");
    const DeviceItem& fresh = Row(app, "Camera");
    EXPECT_EQ(fresh.statusText->text(), "Ready");
    // Being in range and being paired are separate: this row is ready yet not connected, so it
    // offers to connect and hides rename and remove.
    EXPECT_FALSE(fresh.Connected());
    EXPECT_TRUE(Shown(fresh.connectButton.get()));
    EXPECT_FALSE(Shown(fresh.renameButton.get()));
    EXPECT_FALSE(Shown(fresh.removeButton.get()));
    EXPECT_EQ(fresh.detail, (DeviceDetail{"Camera", 3, camera.Id()}));
    EXPECT_EQ(fresh.iconImage->sprite(), app.GetDeviceIcon(3));
    EXPECT_NE(app.GetDeviceIcon(3), app.GetDeviceIcon(2));
    EXPECT_EQ(app.GetDeviceIcon(42), app.unknownDeviceIcon);
}

TEST(MyDevices, PairingsAreWrittenOnlyOnCloseAndUnpairedRowsGoAtTheNextSearch) {
    Desk desk;
    Device& printer = desk.Near("Printer", 1);
    Device& camera = desk.Near("Camera", 3);
    WirelessDeviceList(*desk.os).Save({{"Printer", 1, printer.Id()}});
    MyDevices& app = desk.pc.Open<MyDevices>("MyDevices.exe");
    desk.world.Advance(MyDevices::kSearchSeconds + 0.1);

    ASSERT_TRUE(desk.pc.pc.Tap("Connect"));
    EXPECT_TRUE(Row(app, "Camera").Connected());
    EXPECT_TRUE(Shown(Row(app, "Camera").removeButton.get()));
    // Row hands out a const reference, but the row itself is not const, so the cast is legal and
    // lets the test call the row's own method.
    const_cast<DeviceItem&>(Row(app, "Printer")).Disconnect();
    // The camera is connected and the printer disconnected by now, yet the stored list still has
    // just the printer: both changes live in the rows alone.
    EXPECT_EQ(desk.Paired(), (std::vector<DeviceDetail>{{"Printer", 1, printer.Id()}})) << "nothing written while open";

    app.RefreshDevice();
    app.RefreshDevice();  // a second request while searching does nothing
    desk.world.Advance(MyDevices::kSearchSeconds + 0.1);
    ASSERT_EQ(app.selections.size(), 2u) << "the unpaired printer's row went and came back as found";
    EXPECT_FALSE(Row(app, "Printer").Connected());

    app.Close();
    desk.world.Frame();
    EXPECT_EQ(desk.Paired(), (std::vector<DeviceDetail>{{"Camera", 3, camera.Id()}}));
}

TEST(MyDevices, AShutDownClosesTheManagerAndSoWritesItsPairings) {
    Desk desk;
    Device& camera = desk.Near("Camera", 3);
    MyDevices& app = desk.pc.Open<MyDevices>("MyDevices.exe");
    desk.world.Advance(MyDevices::kSearchSeconds + 0.1);
    ASSERT_TRUE(desk.pc.pc.Tap("Connect"));
    ASSERT_TRUE(app.selections.at(0)->Connected());
    desk.pc.ShutDown();
    // The system is down, so the list is read from its file on the drive and parsed here, not
    // through the operating system as Paired does.
    std::shared_ptr<test::File> list;
    ASSERT_TRUE(desk.pc.drive.TryGetFile(WirelessDeviceList::filePath, list));
    EXPECT_EQ(WirelessDeviceList::FromJson(list->content).devices, (std::vector<DeviceDetail>{{"Camera", 3, camera.Id()}}));
    EXPECT_TRUE(list->hidden);
}

TEST(MyDevices, RenamingReachesTheDeviceOnlyWhileItIsInRange) {
    Desk desk;
    Device& printer = desk.Near("Printer", 1);
    WirelessDeviceList(*desk.os).Save({{"Printer", 1, printer.Id()}, {"Gone", 1, 0x4444}});
    MyDevices& app = desk.pc.Open<MyDevices>("MyDevices.exe");
    desk.world.Advance(MyDevices::kSearchSeconds + 0.1);
    EXPECT_FALSE(app.deviceNameInput->gameObject().activeSelf());

    ASSERT_TRUE(desk.pc.pc.Tap("Rename"));
    EXPECT_TRUE(app.deviceNameInput->gameObject().activeSelf());
    EXPECT_EQ(app.deviceNameInput->text(), "Printer");
    app.deviceNameInput->SetText("");
    platform::UiDriver::Type(*app.deviceNameInput, "Office Printer");
    app.ApplyRename();
    EXPECT_FALSE(app.deviceNameInput->gameObject().activeSelf());
    EXPECT_EQ(printer.customName, "Office Printer");
    EXPECT_EQ(printer.DeviceName(), "Office Printer");
    EXPECT_EQ(Row(app, "Office Printer").nameText->text(), "Office Printer");

    // The offline row goes through the same steps, but no device answers to 0x4444: a message
    // reports it and the row keeps its old name.
    app.RenameDevice(const_cast<DeviceItem&>(Row(app, "Gone")));
    app.deviceNameInput->SetText("");
    platform::UiDriver::Type(*app.deviceNameInput, "Found");
    app.ApplyRename();
    EXPECT_EQ(desk.os->messageBox->messageText->text(), "Unable to connect to device");
    EXPECT_EQ(Row(app, "Gone").nameText->text(), "Gone");

    app.Close();
    desk.world.Frame();
    EXPECT_EQ(desk.Paired().at(0).name, "Office Printer");
}

namespace {

struct Lit : Desk {
    std::vector<Led*> lights;
    explicit Lit(int count) {
        component::Motherboard& board = pc.pc.board();
        std::vector<component::Hardware*> parts = board.GetHardwares(component::HardwareType::Cooler);
        // Each memory module goes in at the front, so memory ends up before the coolers but in
        // reverse: modules A and B and a cooler C give B, A, C.
        for (auto* ram : board.GetHardwares(component::HardwareType::RAM)) parts.insert(parts.begin(), ram);
        // Stops at the smaller of count and the number of parts, so a test can get fewer lights
        // than it asked for.
        for (int i = 0; i < count && i < static_cast<int>(parts.size()); ++i) lights.push_back(&parts[static_cast<std::size_t>(i)]->gameObject().AddComponent<Led>());
    }
};

}  // namespace

TEST(ColorSettings, FindsTheLightsMemoryFirstAndAppliesPresetsToEach) {
    Lit desk(2);
    ASSERT_EQ(desk.lights.size(), 2u);
    ColorSettings& app = desk.pc.Open<ColorSettings>("ColorSettings.exe");
    ASSERT_EQ(app.leds.size(), 2u);
    EXPECT_EQ(app.leds[0].get(), desk.lights[0]) << "memory before coolers";
    EXPECT_TRUE(app.activeGroup->interactable());
    EXPECT_TRUE(app.example->activeSelf());
    EXPECT_FALSE(app.advanced->activeSelf());
    EXPECT_EQ(app.timePreview->text(), "Time: 1s");
    EXPECT_EQ(app.typePreview->text(), "Type: Fade");
    EXPECT_FALSE(app.itemBlocks[0]->interactable()) << "the first light is being edited";
    EXPECT_TRUE(app.itemBlocks[1]->interactable());

    // The preset goes to both lights although just the first is open for editing. Point 3 is
    // checked in full as a sample of the six.
    app.ChangeAnimation(2);
    for (Led* led : desk.lights) {
        ASSERT_EQ(led->animations.size(), 6u);
        EXPECT_EQ(led->animations[3].color, platform::Color(1, 235.0f / 255, 4.0f / 255, 1));
        EXPECT_EQ(led->animations[3].type, Led::FadeType::None);
        EXPECT_FLOAT_EQ(led->animations[3].time, 0.2f);
    }
    int shown = 0;
    for (const auto& block : app.colorBlocks) shown += block.root->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 6);
    app.ChangeAnimation(0);
    EXPECT_EQ(desk.lights[1]->animations, Led::LedAnimation::DefaultAnimation().points);
}

TEST(ColorSettings, PointsAreAddedUpToTheBlocksAndRemovedDownToOne) {
    Lit desk(1);
    ColorSettings& app = desk.pc.Open<ColorSettings>("ColorSettings.exe");
    Led& led = *desk.lights[0];
    // These handlers set the values that AddAnimation takes for the next point. Existing points
    // keep theirs, as the fade icon still on block 0 shows further down.
    app.OnSliderChangedRed(0.2f);
    app.OnSliderChangedGreen(0.2f);
    app.OnSliderChangedBlue(0.2f);
    app.OnSliderChangedTime(2.25f);
    app.OnValueChangedType("None");
    EXPECT_EQ(app.timePreview->text(), "Time: 2.3s");
    EXPECT_EQ(app.typePreview->text(), "Type: None");
    EXPECT_EQ(app.colorPreview->color(), platform::Color(0.2f, 0.2f, 0.2f, 1));

    app.AddAnimation();
    // The light starts with three points, so the new one has index 3 and is shown by
    // colorBlocks[3].
    ASSERT_EQ(led.animations.size(), 4u);
    const auto& dark = app.colorBlocks[3];
    EXPECT_TRUE(dark.root->activeSelf());
    EXPECT_EQ(dark.time->text(), "2.3");
    EXPECT_EQ(dark.time->color(), platform::Color::white()) << "a dark point gets a white label";
    EXPECT_EQ(dark.type->sprite(), app.sprite_none);
    EXPECT_EQ(app.colorBlocks[0].type->sprite(), app.sprite_fade);

    app.OnSliderChangedRed(1);
    app.OnSliderChangedGreen(1);
    app.OnSliderChangedBlue(1);
    while (static_cast<std::int32_t>(led.animations.size()) < app.maxBlock) app.AddAnimation();
    EXPECT_EQ(app.colorBlocks.back().time->color(), platform::Color::black()) << "a light point gets a black label";
    app.AddAnimation();
    EXPECT_EQ(static_cast<std::int32_t>(led.animations.size()), app.maxBlock) << "no more points than blocks";

    app.AdvancedMode();
    ASSERT_TRUE(platform::UiDriver::Tap(dark.remove->gameObject())) << "tapping a point's swatch removes it";
    EXPECT_EQ(static_cast<std::int32_t>(led.animations.size()), app.maxBlock - 1);
    while (led.animations.size() > 1) app.RemoveAnimation(0);
    app.RemoveAnimation(0);
    EXPECT_EQ(led.animations.size(), 1u) << "the last point stays";
    EXPECT_FALSE(app.colorBlocks[1].root->activeSelf());
}

TEST(ColorSettings, AComputerWithoutLightsOffersNothingToEdit) {
    Desk desk;
    ColorSettings& app = desk.pc.Open<ColorSettings>("ColorSettings.exe");
    EXPECT_TRUE(app.leds.empty());
    EXPECT_FALSE(app.activeGroup->interactable());
    for (const auto& block : app.colorBlocks) EXPECT_FALSE(block.root->activeSelf());
    // With no light there is no result to compare; the test passes if both calls simply return.
    app.AddAnimation();
    app.ChangeAnimation(1);
}

TEST(ColorSettings, TimesShowWithOneDecimalAtMost) {
    // A float holds 2.25 exactly, so it is a true tie and must round up to 2.3, where rounding
    // ties to even would give 2.2. 0.04 falls to 0, and a whole number drops its decimal: 1 reads
    // 1, not 1.0.
    const std::pair<float, const char*> cases[] = {{1, "1"}, {0.2f, "0.2"}, {2.25f, "2.3"}, {0.04f, "0"}, {10, "10"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ColorSettings::FormatTime(seconds), text) << seconds;
}
