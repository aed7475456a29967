/*
 * Checks the dialogs and device services that the operating system offers to programs: choosing
 * and saving files, picking paired devices, printing, messages and progress. The tests boot a
 * computer to its desktop, open a dialog through the system or directly, work it by tapping labels
 * or calling its methods, and then look at the callback's result, the drive or the dialog's state.
 * Paired devices come from a list stored on the drive, while a connection needs a real device in
 * the world, so several tests make the two disagree on purpose. Some changes, such as a device
 * getting its id or a dialog being destroyed, need a frame before they can be seen.
 */
#include <gtest/gtest.h>

#include "OsRig.h"
#include "component/Printer.h"
#include "component/software/os/DevicePicker.h"
#include "component/software/os/MessageBox.h"
#include "component/software/os/OpenDialog.h"
#include "component/software/os/PrintService.h"
#include "component/software/os/ProgressBar.h"
#include "component/software/os/SaveDialog.h"
#include "component/software/os/WirelessDeviceList.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/ListView.h"

using namespace qx;
using component::Device;
using component::Printer;
using component::software::File;
using component::software::os::DeviceDetail;
using component::software::os::OperatingSystem;
using component::software::os::PrintService;
using component::software::os::ProgressBar;
using component::software::os::WirelessDeviceList;
using test::OsComputer;
using test::Plain;

namespace {

// Returns the labels in list order, so comparisons check the order of the rows as well as their
// content.
std::vector<std::string> Rows(const ui::ListView& list) {
    std::vector<std::string> out;
    for (const auto& row : list.items) out.push_back(row->text->text());
    return out;
}

// A dialog that does not exist counts as not showing. The whole parent chain is considered, so a
// dialog under a switched-off parent is not showing either.
bool Showing(const platform::Component* dialog) { return dialog && dialog->gameObject().activeInHierarchy(); }

// A desktop whose drive also holds these files.
struct Desk {
    // Members are initialised in this order and the order matters: `pc` needs the world, and `os`
    // comes from booting `pc`.
    test::SystemWorld world;
    OsComputer pc;
    OperatingSystem* os;
    explicit Desk(std::vector<std::shared_ptr<File>> files = {}) : pc(world, std::move(files)), os(&pc.BootToDesktop()) {}

    // Pairs devices by writing the list the device manager keeps.
    void Pair(const std::vector<DeviceDetail>& devices) { WirelessDeviceList(*os).Save(devices); }
    // A device next to the board, with its id (given the frame it takes to get one).
    template <class T = Device>
    T& Near(const std::string& name, std::int32_t type, float distance = 1) {
        // The distance is measured along x from the board, which lets a test place a device inside
        // or outside wireless range.
        T& device = test::MakeDevice<T>(name, type, pc.pc.board().transform().position() + platform::Vector3(distance, 0, 0));
        world.Frame();
        return device;
    }
};

}  // namespace

TEST(OpenDialog, ListsTheVisibleFilesOfOneKindAndNeverAHiddenOne) {
    Desk desk({Plain("a.pic", "x"), Plain("notes.txt"), Plain("secret.pic", "", true), Plain("b.pic"), Plain("README")});
    auto& dialog = *desk.os->fileDialog;
    std::shared_ptr<File> chosen;
    desk.os->SelectFile(".pic", [&](std::shared_ptr<File> f) { chosen = std::move(f); });
    EXPECT_TRUE(Showing(&dialog));
    EXPECT_EQ(Rows(*dialog.listView), (std::vector<std::string>{"a.pic", "b.pic"}));
    EXPECT_FALSE(dialog.selectButton->interactable()) << "nothing chosen yet";

    // Asking again while the dialog is open replaces the rows and the callback of the first
    // request.
    desk.os->SelectFile("*", [&](std::shared_ptr<File> f) { chosen = std::move(f); });
    EXPECT_EQ(Rows(*dialog.listView), (std::vector<std::string>{"a.pic", "notes.txt", "b.pic", "README"}))
        << "every kind, still no hidden file and not the boot file";

    ASSERT_TRUE(desk.pc.pc.Tap("README"));
    EXPECT_TRUE(dialog.selectButton->interactable());
    ASSERT_TRUE(desk.pc.pc.Tap("Open"));
    ASSERT_NE(chosen, nullptr);
    // Compares addresses, not content: README was added last, so the callback must hand over that
    // very record and not a copy.
    EXPECT_EQ(chosen.get(), desk.pc.drive.files.back().get()) << "the drive's own record";
    EXPECT_FALSE(Showing(&dialog));

    // Cleared so that the file chosen before cannot be mistaken for a call made by the cancelled
    // dialog.
    chosen = nullptr;
    desk.os->SelectFile(".pic", [&](std::shared_ptr<File> f) { chosen = std::move(f); });
    ASSERT_TRUE(desk.pc.pc.Tap("a.pic"));
    ASSERT_TRUE(desk.pc.pc.Tap("Cancel"));
    EXPECT_EQ(chosen, nullptr) << "cancelled: not called";
    EXPECT_FALSE(Showing(&dialog));
}

TEST(SaveDialog, ATakenNameGetsANumberAndTheKindsGoRound) {
    Desk desk;
    auto& dialog = *desk.os->SaveDialog();
    dialog.ShowDialog("Untitled", "first", {".pic"});
    EXPECT_EQ(dialog.extensionText->text(), ".pic");
    dialog.NextExtension();
    EXPECT_EQ(dialog.extensionText->text(), ".pic") << "one kind stays";
    ASSERT_TRUE(desk.pc.pc.Tap("Save"));
    // The name is taken now, so the second save must become "Untitled (1).pic" and leave the first
    // file in place.
    dialog.ShowDialog("Untitled", "second", {".pic"});
    ASSERT_TRUE(desk.pc.pc.Tap("Save"));
    EXPECT_FALSE(Showing(&dialog));
    // Only the last two paths are compared, because the drive also holds the system's own files.
    const auto paths = desk.pc.Paths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 2, paths.end()), (std::vector<std::string>{"Untitled.pic", "Untitled (1).pic"}));
    EXPECT_EQ(desk.pc.drive.files.back()->content, "second");
    EXPECT_FALSE(desk.pc.drive.files.back()->hidden);

    dialog.ShowDialog("notes", "hello", {".txt", ".tmn"});
    // The label showing the current kind is itself the button that moves to the next one. From
    // .txt the test goes to .tmn, back to .txt and on to .tmn, which is the kind the file is saved
    // with.
    ASSERT_TRUE(desk.pc.pc.Tap(".txt"));
    EXPECT_EQ(dialog.extensionText->text(), ".tmn");
    dialog.NextExtension();
    EXPECT_EQ(dialog.extensionText->text(), ".txt") << "round to the first";
    dialog.NextExtension();
    dialog.fileNameInput->SetText("script");
    dialog.Save();
    EXPECT_EQ(desk.pc.Paths().back(), "script.tmn");

    const std::size_t count = desk.pc.drive.files.size();
    // Lowering the capacity to what is already used leaves no room at all, so the next save has to
    // fail.
    desk.pc.drive.capacity = static_cast<std::int32_t>(desk.pc.drive.Usage());
    dialog.ShowDialog("full", "does not fit", {".txt"});
    dialog.Save();
    EXPECT_EQ(desk.pc.drive.files.size(), count) << "a full drive keeps nothing";
    EXPECT_FALSE(Showing(&dialog));
    EXPECT_FALSE(Showing(desk.os->messageBox.get())) << "and says nothing";
}

TEST(DevicePicker, ListsOnlyPairedDevicesOfTheKindAskedFor) {
    Desk desk;
    Device& camera = desk.Near("Camera", 3);
    Device& printer = desk.Near("Printer", 1);
    // The pairing list is written directly, so it can name a camera that has no device in the
    // world. In these tests type 1 is a printer and 3 a camera.
    desk.Pair({{"Printer", 1, printer.Id()}, {"Camera", 3, camera.Id()}, {"Old Camera", 3, 0x7777}});
    auto& picker = *desk.os->DevicePicker();

    Device* got = nullptr;
    picker.PickDevice(*desk.os, [&](Device& d) { got = &d; }, 3);
    // Rows come from the stored pairings, so the missing camera is listed as well; whether a
    // device answers is found out only after Select.
    EXPECT_EQ(Rows(*picker.listView), (std::vector<std::string>{"Camera", "Old Camera"})) << "no printer among the cameras";
    EXPECT_FALSE(picker.noFound->activeSelf());
    EXPECT_FALSE(picker.selectButton->interactable());
    ASSERT_TRUE(desk.pc.pc.Tap("Camera"));
    ASSERT_TRUE(desk.pc.pc.Tap("Select"));
    EXPECT_EQ(got, &camera);
    EXPECT_FALSE(Showing(&picker));

    // Reset so that the camera from the first round does not hide a callback that should not come.
    got = nullptr;
    picker.PickDevice(*desk.os, [&](Device& d) { got = &d; }, 3);
    ASSERT_TRUE(desk.pc.pc.Tap("Old Camera"));
    ASSERT_TRUE(desk.pc.pc.Tap("Select"));
    EXPECT_EQ(got, nullptr) << "paired once, gone now";
    auto& box = *desk.os->messageBox;
    EXPECT_TRUE(Showing(&box));
    EXPECT_EQ(box.titleText->text(), "Error");
    EXPECT_EQ(box.messageText->text(), "Unable to connect to device");
    ASSERT_TRUE(desk.pc.pc.Tap("OK"));

    picker.PickDevice(*desk.os, [&](Device& d) { got = &d; }, 2);
    EXPECT_TRUE(picker.listView->items.empty());
    EXPECT_TRUE(picker.noFound->activeInHierarchy()) << "no LED display paired";
    EXPECT_TRUE(desk.pc.pc.Shows("No devices found"));
    ASSERT_TRUE(desk.pc.pc.Tap("Cancel"));
    EXPECT_FALSE(Showing(&picker));
}

TEST(DevicePicker, ADeviceOutOfRangeOrOfAnotherKindDoesNotConnect) {
    Desk desk;
    // 10 units away, against 1 for the printer, so this camera is paired and present but out of
    // reach.
    Device& far = desk.Near("Far Camera", 3, 10);
    Device& printer = desk.Near("Printer", 1);
    // A list that lies about a kind, as a file on a drive may.
    desk.Pair({{"Far Camera", 3, far.Id()}, {"Printer?", 3, printer.Id()}});
    auto& picker = *desk.os->DevicePicker();
    for (const char* row : {"Far Camera", "Printer?"}) {
        Device* got = nullptr;
        picker.PickDevice(*desk.os, [&](Device& d) { got = &d; }, 3);
        ASSERT_TRUE(desk.pc.pc.Tap(row));
        ASSERT_TRUE(desk.pc.pc.Tap("Select"));
        EXPECT_EQ(got, nullptr) << row;
        EXPECT_EQ(desk.os->messageBox->messageText->text(), "Unable to connect to device");
        // Closed before the next round, since a message that is still showing would make the next
        // one wait its turn.
        desk.os->messageBox->Ok();
    }
}

TEST(PrintService, OnlyAPictureOf32By32CanBePrinted) {
    // 32x31 misses by a single row and 64x32 has one side right, so both sides have to be checked.
    struct Case {
        int width, height;
        bool printable;
    } cases[] = {{32, 32, true}, {16, 16, false}, {32, 31, false}, {64, 32, false}};
    for (const Case& c : cases) {
        // Puts both sides into one number for failure messages: 32x31 gives 3231.
        SCOPED_TRACE(c.width * 100 + c.height);
        Desk desk;
        Printer& printer = desk.Near<Printer>("Printer", 1);
        desk.Pair({{"Printer", 1, printer.Id()}, {"Camera", 3, 0x1234}});
        desk.os->PrintPicture(platform::Texture2D::Create(c.width, c.height));
        // The print dialog is created under `popup`, where it is the first child here. The
        // argument true lets the search include inactive objects.
        PrintService* dialog = desk.os->popup->GetChild(0)->gameObject().GetComponentInChildren<PrintService>(true);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Rows(*dialog->printerListView), (std::vector<std::string>{"Printer"})) << "printers only";
        EXPECT_FALSE(dialog->printButton->interactable());
        EXPECT_FALSE(dialog->supplyButton->interactable());
        ASSERT_TRUE(desk.pc.pc.Tap("Printer"));
        // Ink levels depend only on a printer being selected, while printing also needs the right
        // picture size, so the two buttons are checked apart.
        EXPECT_TRUE(dialog->supplyButton->interactable());
        EXPECT_EQ(dialog->printButton->interactable(), c.printable);
        EXPECT_EQ(dialog->alertText->text(), c.printable ? "" : "Only supports 32x32 resolution");
    }
}

TEST(PrintService, CopiesInkLevelsAndPrinting) {
    Desk desk;
    Printer& printer = desk.Near<Printer>("Printer", 1);
    // The levels are stored in the order yellow, magenta, cyan, black. The last total is 2, so a
    // slider that showed the remaining amount instead of the share would be caught: 1 of 2 must
    // read 0.5.
    printer.totalInk = {1, 1, 1, 2};
    printer.remainingInk = {0.5f, 1, 0.25f, 1};
    desk.Pair({{"Printer", 1, printer.Id()}});
    desk.os->PrintPicture(platform::Texture2D::Create(32, 32));
    // Ref turns false once the dialog has been destroyed, which a plain pointer could not tell at
    // the end of the test.
    platform::Ref<PrintService> dialog(desk.os->popup->GetChild(0)->gameObject().GetComponentInChildren<PrintService>(true));
    ASSERT_TRUE(dialog);

    dialog->DecreasePaper();
    EXPECT_EQ(dialog->copies, 1) << "never below one";
    // Three steps up from 1 give 4 and one step down gives 3, the number that the printer must
    // receive below.
    for (int i = 0; i < 3; ++i) dialog->IncreasePaper();
    dialog->DecreasePaper();
    EXPECT_EQ(dialog->copiesText->text(), "3");
    dialog->SetGrayscale(true);
    EXPECT_TRUE(dialog->grayscaleImage->gameObject().activeSelf());
    EXPECT_FALSE(dialog->colorImage->gameObject().activeSelf());

    ASSERT_TRUE(desk.pc.pc.Tap("Printer"));
    ASSERT_TRUE(desk.pc.pc.Tap("Ink Levels"));
    EXPECT_FALSE(dialog->general->activeSelf());
    EXPECT_FLOAT_EQ(dialog->inkY->value(), 0.5f);
    EXPECT_FLOAT_EQ(dialog->inkM->value(), 1);
    EXPECT_FLOAT_EQ(dialog->inkC->value(), 0.25f);
    EXPECT_FLOAT_EQ(dialog->inkK->value(), 0.5f);
    ASSERT_TRUE(desk.pc.pc.Tap("Back"));
    EXPECT_TRUE(dialog->general->activeSelf());

    ASSERT_TRUE(desk.pc.pc.Tap("Print"));
    // Print hands the dialog's choices to the printer, so the grey setting and the copies are read
    // from the device and not from the dialog.
    EXPECT_TRUE(printer.Busy());
    EXPECT_TRUE(printer.grayscale);
    EXPECT_EQ(printer.copies, 3);
    // The dialog is destroyed with the frame, so the Ref can be checked only afterwards.
    desk.world.Frame();
    EXPECT_FALSE(dialog) << "a print closes the dialog";
}

TEST(PrintService, APrinterThatIsGoneLeavesTheDialogOpenWithAnError) {
    Desk desk;
    // The list names a printer, but no such device was placed in the world.
    desk.Pair({{"Printer", 1, 0x4242}});
    desk.os->PrintPicture(platform::Texture2D::Create(32, 32));
    platform::Ref<PrintService> dialog(desk.os->popup->GetChild(0)->gameObject().GetComponentInChildren<PrintService>(true));
    ASSERT_TRUE(desk.pc.pc.Tap("Printer"));
    dialog->Print();
    EXPECT_EQ(desk.os->messageBox->messageText->text(), "Unable to connect to device");
    // A close that had been requested would take effect in this frame, so the dialog is checked
    // after it and not before.
    desk.world.Frame();
    ASSERT_TRUE(dialog) << "it stays";
    dialog->Cancel();
    desk.world.Frame();
    EXPECT_FALSE(dialog);
}

TEST(OperatingSystem, ShuttingDownClosesTheSessionsDialogs) {
    // A fault and the power button are different ways out of a session, and both must leave the
    // same state behind.
    for (bool fault : {false, true}) {
        Desk desk;
        OperatingSystem& os = *desk.os;
        // No callback is needed, because no file is chosen before the session ends.
        os.SelectFile("*", nullptr);
        os.SaveDialog()->ShowDialog("Untitled", "unsaved", {".txt"});
        // The second message waits behind the first. Closing only the visible one would bring up
        // the second, so the queue has to be emptied too.
        os.ShowMessageBox("One", "first");
        os.ShowMessageBox("Two", "second");
        os.PrintPicture(platform::Texture2D::Create(32, 32));
        os.ProgressBar()->CallProgressBar("Copying...", platform::Color(0.3f, 1, 0.3f, 1), nullptr);
        // Counted while the save dialog is still open with unsaved text, so a file written during
        // the closing would show up as a difference.
        const std::size_t files = desk.pc.drive.files.size();

        if (fault) os.Fault();
        else desk.pc.pc.board().Switch();
        // One frame is enough for the dialogs to go, well before the shut-down itself has ended.
        desk.world.Frame();
        EXPECT_FALSE(Showing(os.fileDialog.get()));
        EXPECT_FALSE(Showing(os.SaveDialog()));
        EXPECT_FALSE(Showing(os.messageBox.get())) << "the waiting message too";
        EXPECT_FALSE(Showing(os.ProgressBar()));
        EXPECT_EQ(os.popup->childCount(), 0u) << "the print dialog is gone";
        EXPECT_FALSE(desk.pc.pc.CanTap("Save")) << "nothing is saved from the closed dialog";
        EXPECT_EQ(desk.pc.drive.files.size(), files);
    }
}

TEST(MessageBox, MessagesThatArriveWhileOneShowsWaitTheirTurn) {
    Desk desk;
    auto& box = *desk.os->messageBox;
    desk.os->ShowMessageBox("One", "first");
    desk.os->ShowMessageBox("Two", "second");
    desk.os->ShowMessageBox("Three", "third");
    EXPECT_EQ(box.titleText->text(), "One");
    EXPECT_TRUE(desk.pc.pc.Shows("first"));
    // Each OK brings up the next message in the order of arrival, and the box stays visible until
    // the third has been confirmed.
    for (const char* next : {"second", "third"}) {
        ASSERT_TRUE(desk.pc.pc.Tap("OK"));
        EXPECT_EQ(box.messageText->text(), next);
        EXPECT_TRUE(Showing(&box));
    }
    ASSERT_TRUE(desk.pc.pc.Tap("OK"));
    EXPECT_FALSE(Showing(&box));
    // With the queue empty again, a new message must not wait for a confirmation that will not
    // come.
    desk.os->ShowMessageBox("Again", "shown at once");
    EXPECT_EQ(box.messageText->text(), "shown at once");
}

TEST(ProgressBar, CancelWorksOnlyWithACallbackAndTellsTheCaller) {
    Desk desk;
    ProgressBar& bar = *desk.os->ProgressBar();
    // Without a callback nobody could be told of a cancel, so the button stays disabled.
    bar.CallProgressBar("Copying", ProgressBar::kCopyColor);
    EXPECT_TRUE(bar.Showing());
    EXPECT_FALSE(bar.progressButton->interactable());
    EXPECT_EQ(bar.progressImage->color(), ProgressBar::kCopyColor);
    EXPECT_TRUE(desk.pc.pc.Shows("Copying"));
    bar.SetProgress(0.4f);
    EXPECT_FLOAT_EQ(bar.Progress(), 0.4f);
    bar.CloseProgressBar();
    EXPECT_FALSE(bar.Showing());

    int cancelled = 0;
    bar.CallProgressBar("Formatting", ProgressBar::kFormatColor, [&] { ++cancelled; });
    // The previous bar was closed at 0.4, which must not carry over into this one.
    EXPECT_FLOAT_EQ(bar.Progress(), 0) << "a new bar starts empty";
    EXPECT_TRUE(bar.progressButton->interactable());
    ASSERT_TRUE(desk.pc.pc.Tap("Cancel"));
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(bar.Showing());

    // A caller that starts again from its cancel keeps its new bar.
    bar.CallProgressBar("Uninstalling", ProgressBar::kUninstallColor,
                        [&] { bar.CallProgressBar("Again", ProgressBar::kCopyColor); });
    // The old bar has to be closed before its callback runs. In the other order, the closing would
    // hide the bar that the callback has just opened.
    bar.CancelProgress();
    EXPECT_TRUE(bar.Showing());
    EXPECT_EQ(bar.progressTitle->text(), "Again");
}

TEST(WirelessDeviceList, KeepsThePairedDevicesInAHiddenFile) {
    Desk desk;
    WirelessDeviceList list(*desk.os);
    EXPECT_TRUE(list.ListAllDevices().empty()) << "no file yet";
    // The quotes in the second name must be escaped in the file and the negative id must keep its
    // sign, so both are checked on the way out and back.
    const std::vector<DeviceDetail> devices{{"Printer", 1, 42}, {"Cam \"2\"", 3, -7}};
    list.Save(devices);
    std::shared_ptr<File> file;
    ASSERT_TRUE(desk.pc.drive.TryGetFile("System/devices", file));
    EXPECT_TRUE(file->hidden);
    // The exact text is compared, so renaming or reordering the keys would change the stored
    // format and fail here.
    EXPECT_EQ(file->content, R"({"devices":[{"name":"Printer","type":1,"id":42},{"name":"Cam \"2\"","type":3,"id":-7}]})");
    EXPECT_EQ(list.ListAllDevices(), devices);
    // The system reads the same file, so a list saved by one WirelessDeviceList object is seen
    // without being handed over.
    EXPECT_EQ(desk.os->ListInstalledDevices(), devices);
}

TEST(WirelessDeviceList, ReadsWhatIsAListAndLeavesOutTheRest) {
    // Missing fields become 0, but a field of the wrong type drops its entry while the neighbours
    // stay: with type "1" for P, only Q is kept. The id 9999999999 does not fit in 32 bits and
    // drops its entry instead of wrapping. A top level or a "devices" value of the wrong shape
    // gives an empty list.
    struct Case {
        const char* json;
        std::vector<DeviceDetail> devices;
    } cases[] = {
        {R"({"devices":[{"name":"P","type":1,"id":5}]})", {{"P", 1, 5}}},
        {R"({"devices":[{"name":"P"}]})", {{"P", 0, 0}}},
        {R"({"devices":[{"name":"P","type":"1","id":5},{"name":"Q","type":3,"id":6}]})", {{"Q", 3, 6}}},
        {R"({"devices":[{"name":"P","type":1,"id":9999999999}]})", {}},
        {R"({"devices":[1,"x",null,[]]})", {}},
        {R"({"devices":{"name":"P"}})", {}},
        {R"([{"name":"P","type":1,"id":5}])", {}},
        {"not json", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WirelessDeviceList::FromJson(c.json).devices, c.devices) << c.json;
}

TEST(OperatingSystem, DiscoversTheDevicesWithinWirelessRange) {
    Desk desk;
    Device& near = desk.Near("Near", 1, 1);
    // At 50 units this one is out of range, so a search that ignored distance would find two
    // devices.
    desk.Near("Far", 3, 50);
    const auto found = desk.os->DiscoverDevices();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], DeviceDetail("Near", 1, near.Id()));
    // The id found by discovery must lead back to the same component in the world, not to a copy
    // of its details.
    EXPECT_EQ(desk.os->ConnectDevice<Device>(near.Id()), &near);
}
