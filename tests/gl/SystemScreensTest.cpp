// The computer's own screens, drawn: the firmware's boot order, the installer's drive choice and
// its progress, each on a whole 1024 × 768 screen.
#include "component/Storage.h"
#include "component/software/os/Bios.h"
#include "component/software/os/Installer.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/FileIcon.h"
#include "component/software/App.h"
#include "component/software/File.h"
#include "platform/ui/Image.h"
#include "content/os/SystemScreens.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "gl/ScreenFixture.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/ListView.h"

using namespace qx::platform;
using qx::component::software::os::Bios;
using qx::component::software::os::Installer;

namespace {

class SystemScreens : public qx::test::ScreenTest {
protected:
    // Hides the two-argument version of the base class. Each picture moves the game on by a
    // quarter of a second, which counts towards anything timed.
    std::shared_ptr<Texture2D> Picture(const std::string& name) { return ScreenTest::Picture(name, 0.25); }
    // Corners 0 and 2 are opposite, which is enough for an upright rectangle, and they are used as
    // pixel positions without conversion. The cast is unchecked, so the element must be a UI
    // object with a RectTransform.
    static Rect PixelsOf(GameObject& element) {
        Vector3 c[4];
        static_cast<RectTransform&>(element.transform()).GetWorldCorners(c);
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    // All three channels must pass, so a strong blue counts neither as white nor as dark.
    static bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
    static bool Dark(Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; }
};

}  // namespace

TEST_F(SystemScreens, TheBootOrderShowsTheSelectedRowInWhiteOnTheFirmwaresBlue) {
    Bios& bios = *Show(Bios::kTemplate).GetComponent<Bios>();
    bios.bootTypes = {{0x2A, 0, "qxos"}, {0x1F3C5D7E, 2, "qxos_ins"}, {0x0BADF00D, 1, "unknown"}};
    // An index from 0, so this marks the second entry. The list and the selection are both set
    // before the settings screen is entered.
    bios.selectedStorage = 1;
    bios.EnterBiosSettings();
    auto shot = Picture("system-bios-boot-order");

    const Rect first = PixelsOf(bios.selectionParent->GetChild(0)->gameObject());
    const Rect second = PixelsOf(bios.selectionParent->GetChild(1)->gameObject());
    int ink = 0;
    // Where stores the number of matching pixels in ink and overwrites the old value, so the same
    // variable can serve the next row.
    Where(*shot, White, second, &ink);
    EXPECT_GT(ink, 100) << "the selected row's text is white";
    Where(*shot, White, first, &ink);
    EXPECT_EQ(ink, 0) << "the others are not";
    const Color background = Average(*shot, 1000, 300);
    EXPECT_TRUE(Bluish(background)) << "the setup screen's blue";
}

TEST_F(SystemScreens, TheInstallersDriveChoiceAndItsProgress) {
    Installer& installer = *Show(Installer::kTemplate).GetComponent<Installer>();
    // The medium and two drives, the way a board hands them over: the choice lists real drives
    // and the installation only starts for one that is large enough.
    for (auto [id, capacity] : {std::pair{0x51u, 8000}, {0x2Au, 500000}, {0x1F3C5D7Eu, 60000}}) {
        auto& drive = world().Create("Drive")->AddComponent<qx::component::Storage>();
        drive.SetId(static_cast<std::int32_t>(id));
        drive.capacity = capacity;
        installer.AddHardware(&drive);
    }
    // Order matters here: the drives are handed over first, then the choice is opened, then a row
    // is selected, and only then can the Next button be usable. The installation below depends on
    // that selection.
    installer.Information();
    installer.storageListView->UpdateSelection(0);
    ASSERT_TRUE(installer.informationNextButton->interactable());
    auto choice = Picture("system-installer-drive-choice");
    const Rect row = PixelsOf(installer.storageListView->items[0]->gameObject());
    EXPECT_GT(Brightness(Average(*choice, static_cast<int>(row.xMax() - 20), static_cast<int>(row.center().y))), 0.6f)
        << "the chosen row is highlighted in a light shade";

    installer.Install();
    // Picture adds its 0.25, so 8.25 seconds have passed when the value is read. A value near 0.4
    // fits a run of about 20 seconds: 8.25 / 20 = 0.41.
    world().Advance(8);
    auto progress = Picture("system-installer-progress");
    EXPECT_NEAR(installer.installProgress->value(), 0.4f, 0.02f);
    const Rect bar = PixelsOf(installer.installProgress->gameObject());
    // At 0.4 done, a point 20% along the bar is in the filled part and one 80% along is not.
    // Comparing the two avoids fixing the exact colours.
    const Color filled = Average(*progress, static_cast<int>(bar.xMin() + bar.width * 0.2f), static_cast<int>(bar.center().y));
    const Color empty = Average(*progress, static_cast<int>(bar.xMin() + bar.width * 0.8f), static_cast<int>(bar.center().y));
    EXPECT_LT(Brightness(filled), Brightness(empty) - 0.1f) << "the bar fills from the left";
}

TEST_F(SystemScreens, TheDesktopShowsItsIconsAndAnOpenWindow) {
    using qx::component::software::File;
    auto& os = *Show(qx::component::software::os::OperatingSystem::kTemplate).GetComponent<qx::component::software::os::OperatingSystem>();
    // The templates must be loaded before AddApp can find an application by its name.
    os.apps.LoadTemplates();
    // Past the start-up and the log-in: the desktop is what shows.
    os.startup->SetActive(false);
    // Both screens are switched by hand, so the test need not wait for the start-up or log in.
    os.desktop->SetActive(true);
    for (const char* app : {"Terminal", "FileManager", "TextEditor", "Downloader"}) os.apps.AddApp(app);
    std::vector<std::shared_ptr<File>> files;
    for (const char* app : {"Terminal", "FileManager", "TextEditor", "Downloader"}) {
        files.push_back(std::make_shared<File>(std::string(app) + ".exe", "", false, 100));
    }
    // The four programs take indices 0 to 3, which makes this text file files[4], the one opened
    // below. Adding a file ahead of it would shift that index.
    files.push_back(std::make_shared<File>("notes.txt", "Remember the milk.", false, 0));
    files.push_back(std::make_shared<File>("data.bin", "", false, 0));
    for (const auto& f : files) os.AddFileIcon(f);
    auto desktop = Picture("system-desktop-icons");
    // Icons are keyed by the full file name with its extension. A missing key makes at() throw,
    // which fails the test.
    const Rect terminal = PixelsOf(os.fileIcons.at("Terminal.exe")->img->gameObject());
    EXPECT_TRUE(Dark(Average(*desktop, static_cast<int>(terminal.center().x), static_cast<int>(terminal.yMin() + 8), 1)))
        << "the terminal's dark tile where its icon was laid out";

    // An assertion and not an expectation, because runningApp is used right after and depends on
    // the file having opened.
    ASSERT_TRUE(os.OpenFile(files[4]));
    auto window = Picture("system-desktop-window");
    const Rect frame = PixelsOf(os.runningApp->gameObject());
    EXPECT_GT(Brightness(Average(*window, static_cast<int>(frame.center().x), static_cast<int>(frame.center().y))), 0.8f)
        << "the editor's light window over the desktop";
}

TEST_F(SystemScreens, TheFirmwareTypesItsStartUpTextOnBlack) {
    Bios& bios = *Show(Bios::kTemplate).GetComponent<Bios>();
    // Gives the text time to be typed; with the quarter second of Picture the screen is 3.25
    // seconds old.
    world().Advance(3);
    auto shot = Picture("system-bios-start-up");
    const Rect screen = Whole(*shot);
    int ink = 0;
    // The limit is lower than in White, so grey text and softened letter edges count as well.
    Where(*shot, [](Color c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f; }, screen, &ink);
    EXPECT_GT(ink, 200) << "light text typed out";
    EXPECT_TRUE(Dark(Average(*shot, 900, 400))) << "on black";
    // The start-up screen must still be the active one, or the text counted above could belong to
    // another.
    EXPECT_TRUE(bios.startup->activeSelf());
}
