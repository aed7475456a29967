/*
 * Checks app windows, the registry that matches files to apps, desktop icons and the operating
 * system that ties them together. The operating system tests share a rig that fills a drive, boots
 * it and hands over the running system; a program file whose app is known becomes an installed app
 * during that boot. From there a tap on an icon reaches the system, which opens the matching app,
 * hides the icons and shows them again when the app closes. Tests move time on by hand, and what
 * depends on a start step or the end of a frame is checked after that.
 */
#include <gtest/gtest.h>

#include "SystemRig.h"
#include "component/software/App.h"
#include "component/software/FileIcon.h"
#include "platform/ui/Text.h"
#include "component/software/TextEditor.h"
#include "component/software/os/AppRegistry.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

using namespace qx;
using component::Storage;
using component::software::App;
using component::software::File;
using component::software::FileIcon;
using component::software::TextEditor;
using component::software::os::AppRegistry;
using component::software::os::OperatingSystem;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using test::SystemComputer;

namespace {

// Makes a visible program file with no content: Program("Terminal") gives Terminal.exe of size
// 100. The name must match an app template for the system to install it; Ghost, used below,
// matches none.
std::shared_ptr<File> Program(const std::string& name, std::int32_t size = 100) {
    return std::make_shared<File>(name + ".exe", "", false, size);
}

// A computer that boots straight into the operating system from a drive holding these files.
struct Desktop {
    // Must stay declared before drive: members are initialised in this order, and drive is bound
    // to what pc.AddDrive returns.
    SystemComputer pc;
    Storage& drive;
    OperatingSystem* os = nullptr;

    // The drive already holds its boot file when the given files are appended, so they start at
    // index 1 of drive.files: with {TextEditor, notes.txt}, notes.txt is files[2]. Files and score
    // are set before the switch, so that the start-up finds them. The list is taken by value so
    // its pointers can be moved out.
    Desktop(test::World& world, std::vector<std::shared_ptr<File>> files) : pc(world, 1, 1), drive(pc.AddDrive("System", 500000, "qxos")) {
        for (auto& f : files) drive.files.push_back(std::move(f));
        drive.score = 10000;  // one second of start-up
        pc.board().Switch();
        // The firmware's two seconds, the start-up, the log-in's second and the desktop fading in.
        world.Advance(2.1 + 1 + 1 + 0.5);
        // Fetched after the wait, since the firmware is the running system until it hands over;
        // after a failed boot this is null.
        os = pc.System<OperatingSystem>();
        EXPECT_NE(os, nullptr) << "running: " << pc.SystemName();
    }
    FileIcon* Icon(const std::string& path) const {
        auto it = os->fileIcons.find(path);
        return it == os->fileIcons.end() ? nullptr : it->second.get();
    }
};

}  // namespace

// Maximize is a toggle: the first call stretches the window over its parent, the second puts it
// back. SetDefaultSize changes the stored size in both states, but resizes the window at once only
// in the restored one.
TEST(App, MaximiseFillsTheAreaAndRestoreTakesTheLatestDefaultSize) {
    test::SystemWorld world;
    GameObject* area = GameObject::Create<RectTransform>("Area");
    static_cast<RectTransform&>(area->transform()).SetSizeDelta({1000, 700});
    GameObject* window = world.engine().Instantiate(*platform::Resources::Load("Apps/TextEditor"), &area->transform());
    App& app = *window->GetComponent<App>();
    // The first frame runs the app's start step; before it, defaultSize has not yet been taken
    // from the window.
    world.Frame();
    auto& rect = static_cast<RectTransform&>(window->transform());
    ASSERT_EQ(app.defaultSize, Vector2(680, 480)) << "the start step takes the window's size";
    ASSERT_NE(app.windowState.get(), nullptr);
    EXPECT_EQ(app.windowState->sprite(), app.maximizeSprite);

    app.Maximize();
    EXPECT_TRUE(app.maximized);
    EXPECT_EQ(rect.rect().width, 1000);
    EXPECT_EQ(rect.rect().height, 700);
    EXPECT_EQ(app.windowState->sprite(), app.normalSprite);
    app.SetDefaultSize({300, 200});
    EXPECT_EQ(rect.rect().width, 1000) << "maximised, the new size waits for the restore";

    app.Maximize();
    EXPECT_FALSE(app.maximized);
    EXPECT_EQ(rect.rect().width, 300);
    EXPECT_EQ(rect.rect().height, 200);
    EXPECT_EQ(rect.anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(app.windowState->sprite(), app.maximizeSprite);
    app.SetDefaultSize({400, 250});
    EXPECT_EQ(rect.rect().width, 400) << "restored, it takes effect at once";
}

TEST(App, AWindowLargerThanItsAreaIsFittedIntoIt) {
    // A small screen's application area: the editor's 680 × 480 window would reach under the
    // menu bar, its title bar and close button out of reach.
    test::SystemWorld world;
    GameObject* area = GameObject::Create<RectTransform>("Area");
    // An area wider than the window but lower, so the two axes are limited separately: width
    // min(680, 776) = 680, height min(480, 404) = 404.
    static_cast<RectTransform&>(area->transform()).SetSizeDelta({776, 404});
    GameObject* window = world.engine().Instantiate(*platform::Resources::Load("Apps/TextEditor"), &area->transform());
    App& app = *window->GetComponent<App>();
    world.Frame();
    auto& rect = static_cast<RectTransform&>(window->transform());
    EXPECT_EQ(app.defaultSize, Vector2(680, 404));
    EXPECT_EQ(rect.rect().height, 404);
    app.SetDefaultSize({900, 300});
    EXPECT_EQ(rect.rect().width, 776);
    EXPECT_EQ(rect.rect().height, 300);
    // Maximise and restore in turn. The size put back is the fitted 776 × 300, not the 900 × 300
    // that was asked for.
    app.Maximize();
    app.Maximize();
    EXPECT_EQ(app.defaultSize, Vector2(776, 300)) << "restored to the fitted size";
}

TEST(App, CloseDestroysTheWindowAndSaysSoOnce) {
    test::SystemWorld world;
    GameObject* window = world.engine().Instantiate(*platform::Resources::Load("Apps/Terminal"));
    // A Ref and not a plain pointer, because it turns false once its object is destroyed; the last
    // check depends on that.
    platform::Ref<App> app(window->GetComponent<App>());
    int closed = 0;
    auto subscription = app->AppClosed.Subscribe([&] { ++closed; });
    app->Close();
    app->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->activeSelf()) << "gone from the screen at once";
    world.Frame();
    EXPECT_FALSE(app) << "and destroyed with the frame";
}

TEST(AppRegistry, FindsTheAppOfAFileByProgramNameOrByKindInInstalledOrder) {
    test::SystemWorld world;
    AppRegistry apps;
    // Loading the templates makes the apps known but installs none: Find works from here on, while
    // ForFile considers only installed apps.
    apps.LoadTemplates();
    ASSERT_NE(apps.Find("TextEditor"), nullptr);
    EXPECT_EQ(apps.Find("TextEditor")->fileName, ".txt");
    EXPECT_EQ(apps.Find("Terminal")->size, 500);

    platform::LogRecorder log;
    EXPECT_FALSE(apps.AddApp("Ghost"));
    EXPECT_TRUE(log.Contains("App (Ghost) not found!"));
    EXPECT_TRUE(apps.AddApp("Terminal"));
    EXPECT_TRUE(apps.AddApp("TextEditor"));
    EXPECT_EQ(apps.installedApps, (std::vector<std::string>{"Terminal", "TextEditor"}));

    // One path and the answer expected for it. A null app means no match; program tells whether
    // the path named the app itself, like Terminal.exe, or a file of a kind the app opens, like
    // run.tmn.
    struct Case {
        const char* path;
        const char* app;
        bool program;
    } cases[] = {
        {"TextEditor.exe", "TextEditor", true}, {"Terminal.exe", "Terminal", true}, {"notes.txt", "TextEditor", false},
        {"run.tmn", "Terminal", false},          {"Ghost.exe", nullptr, false},      {"picture.pic", nullptr, false},
        {"README", nullptr, false},              {"Downloader.exe", nullptr, false},  // a template, but not installed
    };
    for (const Case& c : cases) {
        AppRegistry::Match match = apps.ForFile(c.path);
        if (!c.app) {
            EXPECT_FALSE(match) << c.path;
            continue;
        }
        ASSERT_TRUE(match) << c.path;
        EXPECT_EQ(match.app->appName, c.app) << c.path;
        EXPECT_EQ(match.program, c.program) << c.path;
    }
    // The list goes from {Terminal, TextEditor} to {Terminal, TextEditor, Terminal} and then loses
    // its first Terminal. Had the last one been removed, the old order would be back.
    apps.AddApp("Terminal");
    apps.RemoveApp("Terminal");
    EXPECT_EQ(apps.installedApps, (std::vector<std::string>{"TextEditor", "Terminal"})) << "the first occurrence goes";
}

TEST(OperatingSystem, TheDesktopHasAnIconPerFileAndProgramsBecomeInstalledApps) {
    test::SystemWorld world;
    // Must exist before the desktop, since the missing Ghost template is logged while the computer
    // boots.
    platform::LogRecorder log;
    Desktop desk(world, {Program("Terminal"), Program("Ghost"), std::make_shared<File>("notes.txt", "hello", false, 0),
                         std::make_shared<File>("System/user", "{}", true, 0), std::make_shared<File>("data.xyz", "?", false, 0)});
    OperatingSystem& os = *desk.os;
    EXPECT_EQ(os.apps.installedApps, (std::vector<std::string>{"Terminal"}));
    EXPECT_TRUE(log.Contains("App (Ghost) not found!"));
    EXPECT_EQ(os.fileIcons.size(), 6u) << "every file, the boot file and hidden ones too";
    EXPECT_FALSE(desk.Icon("System/user")->gameObject().activeSelf()) << "hidden: there, but not shown";
    EXPECT_FALSE(desk.Icon("System/boot.bin")->gameObject().activeSelf());
    EXPECT_EQ(desk.Icon("Terminal.exe")->img->sprite(), os.apps.Find("Terminal")->icon);
    EXPECT_EQ(desk.Icon("Ghost.exe")->img->sprite(), os.unknownFileSprite);
    EXPECT_EQ(desk.Icon("notes.txt")->img->sprite(), os.unknownFileSprite) << "the text editor is not installed";
    EXPECT_TRUE(desk.pc.Shows("Terminal"));
    EXPECT_TRUE(desk.pc.Shows("notes"));
    EXPECT_FALSE(desk.pc.Shows("System/user"));
    EXPECT_TRUE(os.Ready());
}

TEST(OperatingSystem, OneAppAtATimeAndItsCloseBringsTheIconsBack) {
    test::SystemWorld world;
    Desktop desk(world, {Program("TextEditor"), std::make_shared<File>("notes.txt", "hello", false, 0),
                         std::make_shared<File>("other.txt", "second", false, 0)});
    OperatingSystem& os = *desk.os;
    EXPECT_EQ(desk.Icon("notes.txt")->img->sprite(), os.apps.Find("TextEditor")->fileIcon);
    ASSERT_TRUE(desk.pc.Tap("notes"));
    auto* editor = dynamic_cast<TextEditor*>(os.runningApp.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->input->text(), "hello");
    EXPECT_FALSE(os.iconParent->gameObject().activeSelf()) << "the app has the focus";
    EXPECT_TRUE(os.menuBar->activeSelf()) << "the editor's own entries fill the menu bar";
    EXPECT_TRUE(desk.pc.Shows("Open File"));

    // Index 3 is other.txt: the boot file is 0, TextEditor.exe 1 and notes.txt 2. The refusal must
    // also leave the first app running.
    EXPECT_FALSE(os.OpenFile(desk.drive.files[3])) << "a second file while one app runs";
    EXPECT_EQ(os.runningApp.get(), editor);

    ASSERT_TRUE(desk.pc.Tap("X"));
    EXPECT_EQ(os.runningApp.get(), nullptr);
    EXPECT_TRUE(os.iconParent->gameObject().activeSelf());
    world.Frame();
    EXPECT_EQ(os.fileIcons.size(), 4u) << "rebuilt";
    ASSERT_TRUE(desk.pc.Tap("TextEditor"));
    editor = dynamic_cast<TextEditor*>(os.runningApp.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->input->text(), "") << "a program file opens its app empty";
}

TEST(OperatingSystem, AnAppsMenuEntriesFillTheMenuBar) {
    test::SystemWorld world;
    Desktop desk(world, {Program("TextEditor"), std::make_shared<File>("notes.txt", "hello", false, 0)});
    OperatingSystem& os = *desk.os;
    ASSERT_TRUE(os.OpenFile(desk.drive.files[2]));
    App& app = *os.runningApp;
    int saved = 0;
    app.MenuBar.push_back({nullptr, "Save", [&] { ++saved; }});
    // The entry was added after the app had opened, so the menu bar has to be filled from the list
    // once more before Save can be tapped.
    os.ShowMenuBar(app);
    EXPECT_TRUE(os.menuBar->activeSelf());
    ASSERT_TRUE(desk.pc.Tap("Save"));
    EXPECT_EQ(saved, 1);
    app.Close();
    EXPECT_FALSE(os.menuBar->activeSelf());
}

TEST(OperatingSystem, InstallingTwiceListsTheAppTwiceAndNumbersTheSecondFile) {
    test::SystemWorld world;
    Desktop desk(world, {});
    OperatingSystem& os = *desk.os;
    const auto* terminal = os.apps.Find("Terminal");
    ASSERT_NE(terminal, nullptr);
    // An installation adds the name to installedApps and writes a program file. The first call
    // writes Terminal.exe; the second finds that name taken and writes Terminal (1).exe, while the
    // list gets a plain second Terminal.
    EXPECT_TRUE(os.InstallApp(*terminal));
    EXPECT_TRUE(os.InstallApp(*terminal));
    EXPECT_EQ(os.apps.installedApps, (std::vector<std::string>{"Terminal", "Terminal"}));
    EXPECT_TRUE(desk.drive.ContainsFile("Terminal (1).exe"));
    // Takes away Terminal.exe and one of the two entries, so the app still counts as installed
    // through the other.
    os.UninstallApp("Terminal");
    EXPECT_FALSE(desk.drive.ContainsFile("Terminal.exe"));
    EXPECT_TRUE(os.IsAppInstalled("Terminal"));
    desk.drive.capacity = static_cast<std::int32_t>(desk.drive.Usage());
    EXPECT_FALSE(os.InstallApp(*os.apps.Find("Downloader"))) << "a full drive installs nothing";
    EXPECT_FALSE(os.IsAppInstalled("Downloader"));
}

TEST(OperatingSystem, AFaultStopsTheAppAndOnlyThePowerButtonActsThen) {
    test::SystemWorld world;
    Desktop desk(world, {Program("TextEditor")});
    OperatingSystem& os = *desk.os;
    ASSERT_TRUE(desk.pc.Tap("TextEditor"));
    // A fault closes the open app and puts up the error screen but leaves the board running, so
    // the message can be read until the button is pressed.
    os.Fault();
    EXPECT_TRUE(os.error);
    EXPECT_FALSE(os.Ready());
    EXPECT_EQ(os.runningApp.get(), nullptr);
    EXPECT_TRUE(os.errorScreen->activeSelf());
    EXPECT_TRUE(desk.pc.board().Running()) << "the error screen stays until the power button";
    desk.pc.board().Switch();
    EXPECT_FALSE(desk.pc.board().Running());
}

TEST(FileIcon, ATapThatEndsADragOpensNothing) {
    test::SystemWorld world;
    GameObject* go = GameObject::Create<RectTransform>("Icon");
    auto& icon = go->AddComponent<FileIcon>();
    int opened = 0;
    icon.Init(std::make_shared<File>("a.txt", "", false, 0), [&](std::shared_ptr<File>) { ++opened; });
    platform::PointerEventData data;
    // The release at the end of a drag can arrive as a click too, and this flag is what tells the
    // two apart.
    data.dragging = true;
    icon.OnPointerClick(data);
    EXPECT_EQ(opened, 0);
    data.dragging = false;
    icon.OnPointerClick(data);
    EXPECT_EQ(opened, 1);
}

TEST(OperatingSystem, OnlyItsBootDriveIsInUse) {
    test::SystemWorld world;
    Desktop desk(world, {Program("TextEditor")});
    Storage& stick = desk.pc.AddStick("Stick", 1000);
    OperatingSystem& os = *desk.os;
    ASSERT_EQ(os.AllStorage().size(), 2u);
    // The stick goes first: pulling the boot drive leaves the system in its fault state, where the
    // check that nothing went wrong could no longer be made.
    test::Pull(stick);
    EXPECT_FALSE(os.error) << "a second drive may come and go";
    EXPECT_EQ(os.AllStorage().size(), 1u);
    test::Pull(desk.drive);
    EXPECT_TRUE(os.error) << "pulling the boot drive is a fault";
    EXPECT_TRUE(os.errorScreen->activeSelf());
    EXPECT_TRUE(desk.pc.board().Running());
}

TEST(OperatingSystem, FilesFromOutsideThatMeanNothingStillReachTheDesktopAsUnknownFiles) {
    test::SystemWorld world;
    // Files the system has to live with: markup in a name, bytes that are not valid UTF-8, two
    // files of one path and the largest size an int32 can hold. None of them may stop the boot.
    Desktop desk(world, {std::make_shared<File>("<color=red>Virus</color>.exe", "", false, 5),
                         std::make_shared<File>("\xFF\xFE broken.txt", "\xC3", false, 0),
                         std::make_shared<File>("twice", "a", false, 0), std::make_shared<File>("twice", "b", false, 0),
                         std::make_shared<File>("huge.dat", "", false, INT32_MAX)});
    ASSERT_NE(desk.os, nullptr);
    OperatingSystem& os = *desk.os;
    EXPECT_TRUE(os.Ready());
    EXPECT_TRUE(os.apps.installedApps.empty());
    // With the boot file there are six files but five paths, and icons are kept by path.
    EXPECT_EQ(os.fileIcons.size(), 5u) << "the second file of a path gets no icon of its own";
    FileIcon* named = desk.Icon("<color=red>Virus</color>.exe");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->img->sprite(), os.unknownFileSprite);
    EXPECT_TRUE(desk.pc.Shows("<color=red>Virus</color>")) << "a name is shown as written, not as markup";
    EXPECT_FALSE(os.OpenFile(desk.drive.files[1]));
}

TEST(FileIcon, ALongOneWordNameShrinksUntilItFitsAndShortNamesKeepTheirSize) {
    test::SystemWorld world;
    Desktop desk(world, {Program("Personalization"), Program("Terminal"), Program("Disk Manager")});
    const auto label = [&](const std::string& path) -> platform::Text& { return *desk.Icon(path)->nameText; };
    ASSERT_NE(desk.Icon("Personalization.exe"), nullptr);
    platform::Text& longName = label("Personalization.exe");
    EXPECT_LT(longName.fontSize(), label("Terminal.exe").fontSize());
    EXPECT_LE(longName.preferredWidth(), RectTransform::Of(longName.gameObject())->rect().width);
    EXPECT_EQ(longName.text(), "Personalization");
    // Disk Manager is longer than Terminal, 12 characters against 8, but it can break at the space
    // and needs no smaller font.
    EXPECT_EQ(label("Disk Manager.exe").fontSize(), label("Terminal.exe").fontSize()) << "words that fit wrap as usual";
}
