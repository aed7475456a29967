// The operating system's screen, drawn on a whole 1024 × 768 computer screen in each of its
// states: the log-in with its password field, the desktop on a built-in background, an app's
// window with its menu bar, the message box, the shared dialogs and the error screen.
#include "component/software/App.h"
#include "component/software/File.h"
#include "component/software/FileIcon.h"
#include "component/software/os/MessageBox.h"
#include "component/software/os/OpenDialog.h"
#include "component/software/os/SaveDialog.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/PrintService.h"
#include "content/os/SystemScreens.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "gl/ScreenFixture.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

using namespace qx::platform;
using qx::component::software::App;
using qx::component::software::File;
using qx::component::software::os::OperatingSystem;

namespace {

// Shows the operating system's template on a screen and puts it into a wanted state by setting its
// parts directly, so no test has to wait for the start-up or type a password. A test arranges the
// state, takes a named picture and measures colours in it. The checks use brightness limits and
// pixel counts, not exact images, which leaves room for small differences in drawing.
class DesktopScreen : public qx::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // When the base has skipped the test nothing is shown and os_ stays null, so the set-up
        // must go no further.
        if (IsSkipped()) return;
        os_ = Show(OperatingSystem::kTemplate).GetComponent<OperatingSystem>();
        // The templates are loaded before AddApp asks for apps by name.
        os_->apps.LoadTemplates();
        for (const char* app : {"Terminal", "FileManager", "TextEditor", "Downloader"}) os_->apps.AddApp(app);
    }
    // Adds a default wait of 0.6 seconds to the base's version, time for transitions to play out;
    // tests that want an earlier moment pass 0.1.
    std::shared_ptr<Texture2D> Picture(const std::string& name, double seconds = 0.6) { return ScreenTest::Picture(name, seconds); }
    // The log-in screen as the start-up leaves it.
    void LogInScreen(bool password) {
        os_->startup->SetActive(false);
        os_->user->SetActive(true);
        // Exactly one of the two is visible: the password field, or the loading sign for a user
        // without one.
        os_->loading->SetActive(!password);
        os_->password->SetActive(password);
    }
    // The desktop on built-in background `index`, with an icon for each file.
    void DesktopWith(int index, const std::vector<std::shared_ptr<File>>& files) {
        os_->startup->SetActive(false);
        // The index is not checked, so it must lie within texDesktop.
        os_->background->SetTexture(os_->texDesktop[static_cast<std::size_t>(index)]);
        // Plays the change from log-in to desktop; the user page is hidden by the end of it,
        // provided the picture is taken late enough.
        os_->animator->SetTrigger("Enter");
        for (const auto& f : files) os_->AddFileIcon(f);
    }
    static std::vector<std::shared_ptr<File>> Files() {
        std::vector<std::shared_ptr<File>> files;
        for (const char* app : {"Terminal", "FileManager", "TextEditor", "Downloader"}) {
            files.push_back(std::make_shared<File>(std::string(app) + ".exe", "", false, 100));
        }
        // An icon is made for this file too but stays inactive, which the icon test checks.
        files.push_back(std::make_shared<File>("System/boot.bin", "qxos", true, 60000));
        files.push_back(std::make_shared<File>("notes.txt", "Remember the milk.", false, 0));
        files.push_back(std::make_shared<File>("photo.pic", "", false, 0));
        return files;
    }
    static Rect PixelsOf(GameObject& element) {
        Vector3 c[4];
        // Corners 0 and 2 are opposite ones, enough for an element that is not rotated. World
        // units are used as picture pixels, so the canvas must map them one to one.
        static_cast<RectTransform&>(element.transform()).GetWorldCorners(c);
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    Color At(const Texture2D& shot, GameObject& element) const {
        // Samples around the middle of the element, so anything drawn there, such as a letter, is
        // part of the result.
        const Rect r = PixelsOf(element);
        return Average(shot, static_cast<int>(r.center().x), static_cast<int>(r.center().y));
    }
    // The screen's background away from anything on it.
    static bool Reddish(Color c) { return c.r > 0.4f && c.r > c.g * 2.5f && c.r > c.b * 2.5f; }

    OperatingSystem* os_ = nullptr;
};

}  // namespace

TEST_F(DesktopScreen, TheStartUpShowsTheSystemsName) {
    auto shot = Picture("desktop-startup");
    EXPECT_LT(Brightness(Average(*shot, 60, 60)), 0.2f) << "a dark screen";
    int ink = 0;
    // Counts the nearly white pixels of the whole picture, so the check does not depend on where
    // the name stands or on its font.
    Where(*shot, [](Color c) { return Brightness(c) > 0.85f; }, Whole(*shot), &ink);
    EXPECT_GT(ink, 500) << "the name in white";
}

TEST_F(DesktopScreen, TheLogInShowsThePictureTheNameAndThePasswordField) {
    LogInScreen(true);
    os_->userText->SetText("Ada");
    auto shot = Picture("desktop-login-password");
    const Color field = At(*shot, os_->passwordInput->gameObject());
    EXPECT_GT(Brightness(field), 0.85f) << "a light field to type into";
    const Color picture = At(*shot, os_->userPicture->gameObject());
    EXPECT_GT(picture.b, picture.r) << "the default picture's blue tile";

    os_->passwordAnimator->SetTrigger("Wrong");
    // A short wait catches the screen soon after the trigger, while the hint is up.
    auto wrong = Picture("desktop-login-wrong", 0.1);
    int pink = 0;
    // Green between 0.6 and 0.85 with strong red means pink: white has green near 1 and pure red
    // has it near 0.
    Where(*wrong, [](Color c) { return c.r > 0.9f && c.g > 0.6f && c.g < 0.85f; }, Whole(*wrong), &pink);
    EXPECT_GT(pink, 50) << "the hint that the password was wrong";
}

TEST_F(DesktopScreen, TheDesktopShowsItsIconsOnABuiltInBackground) {
    DesktopWith(0, Files());
    auto shot = Picture("desktop-icons-background");
    EXPECT_FALSE(os_->user->activeSelf()) << "the log-in has gone";
    const Color sky = Average(*shot, 700, 600, 4);
    EXPECT_LT(Brightness(sky), 0.35f) << "the night sky of the first background";
    const Rect terminal = PixelsOf(os_->fileIcons.at("Terminal.exe")->img->gameObject());
    // Sampled 8 pixels in from the edge of the icon picture instead of at its centre, to hit the
    // dark body and not what is drawn on it.
    EXPECT_LT(Brightness(Average(*shot, static_cast<int>(terminal.center().x), static_cast<int>(terminal.yMin() + 8), 1)), 0.3f);
    EXPECT_FALSE(os_->fileIcons.at("System/boot.bin")->gameObject().activeSelf());
}

TEST_F(DesktopScreen, AnOpenWindowWithItsMenuBar) {
    DesktopWith(3, Files());
    // The running app is dereferenced next, so a file that fails to open has to end the test here.
    ASSERT_TRUE(os_->OpenFile(os_->fileIcons.at("notes.txt")->File()));
    App& app = *os_->runningApp;
    app.MenuBar.push_back({nullptr, "Save", [] {}});
    app.MenuBar.push_back({nullptr, "Save As", [] {}});
    // Called after the entries were added, because the bar is filled from the app's list.
    os_->ShowMenuBar(app);
    auto shot = Picture("desktop-window-menu-bar");
    EXPECT_TRUE(os_->menuBar->activeInHierarchy());
    const Rect bar = PixelsOf(*os_->menuBar);
    EXPECT_GT(bar.width, 60.0f) << "two entries";
    EXPECT_GT(Brightness(At(*shot, app.gameObject())), 0.8f) << "the light window";

    app.Maximize();
    auto maximised = Picture("desktop-window-maximised", 0.1);
    // The point (1000, 100) lies close to the right edge of the 1024 wide screen: outside the
    // window at its normal size and inside it when maximised.
    EXPECT_GT(Brightness(Average(*maximised, 1000, 100)), 0.8f) << "the window fills the area";
    // The same call works as a switch, so the second one returns the window to its former size.
    app.Maximize();
    auto restored = Picture("desktop-window-restored", 0.1);
    EXPECT_LT(Brightness(Average(*restored, 1000, 100)), 0.8f) << "and gives the desktop back";
}

TEST_F(DesktopScreen, TheMessageBoxOverTheDesktop) {
    DesktopWith(2, Files());
    os_->ShowMessageBox("Error", "Unable to connect to device");
    auto shot = Picture("desktop-message-box");
    EXPECT_GT(Brightness(At(*shot, os_->messageBox->titleText->gameObject())), 0.5f);
    // The desktop near a corner is compared with the card behind the title, so the check holds
    // whatever the background's own brightness is.
    EXPECT_LT(Brightness(Average(*shot, 40, 700)), Brightness(At(*shot, *os_->messageBox->titleText->gameObject().parent())))
        << "the scrim darkens what is behind the card";
}

TEST_F(DesktopScreen, TheSharedDialogs) {
    DesktopWith(1, Files());
    os_->SelectFile("*", [](std::shared_ptr<File>) {});
    // No boot drive here: the open dialog lists nothing, the save dialog shows its name field.
    Picture("desktop-open-dialog");
    // Each dialog is closed before the next opens, so that the count at the end finds only the
    // print dialog.
    os_->fileDialog->Cancel();
    os_->SaveDialog()->ShowDialog("Untitled", "", {".txt", ".tmn"});
    Picture("desktop-save-dialog");
    os_->SaveDialog()->Cancel();
    os_->PrintPicture(Texture2D::Create(16, 16));
    auto print = Picture("desktop-print-dialog");
    (void)print;
    // The two cancelled dialogs have gone from the popup layer and the print dialog alone is left.
    EXPECT_EQ(os_->popup->childCount(), 1u);
}

TEST_F(DesktopScreen, TheErrorScreenCoversEverything) {
    DesktopWith(0, Files());
    // Opened first, so that the error screen has something on top of the desktop to cover.
    os_->ShowMessageBox("Note", "Under the error screen");
    os_->Fault();
    auto shot = Picture("desktop-error");
    EXPECT_TRUE(Reddish(Average(*shot, 900, 100))) << "red across the screen";
    // The centre may fall on something light drawn on the error screen, so a bright sample passes
    // as well as a red one.
    EXPECT_TRUE(Reddish(Average(*shot, 512, 384, 1)) || Brightness(Average(*shot, 512, 384, 1)) > 0.8f);
}
