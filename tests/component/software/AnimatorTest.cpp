/*
 * Drives the Animator program as a user would, on a booted computer: collecting equally sized
 * pictures as frames, reordering and removing them, previewing at a chosen rate, saving, and
 * uploading to an LED display. Studio prepares the computer and the open program, and tests then
 * call the program's methods or tap visible labels. Frame size is fixed by the first picture and
 * decides what else is accepted, both for new frames and for displays. Preview and upload run on
 * world time, so their tests check just before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include "PictureRig.h"
#include "component/LedDisplay.h"
#include "component/software/Animator.h"
#include "component/software/os/ProgressBar.h"
#include "component/software/os/SaveDialog.h"
#include "component/software/os/WirelessDeviceList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/FormatConverter.h"

using namespace qx;
using component::software::Animator;
using platform::Color;

namespace {

// Boots a computer with the program and the test's own files on its disk. Open or WithFrames has
// to run before Previewed or Enabled, because both read through `app`, which is null until then.
struct Studio {
    test::SystemWorld& world;
    test::ToolComputer pc;
    Animator* app = nullptr;

    explicit Studio(test::SystemWorld& w, std::vector<std::shared_ptr<component::software::File>> files = {})
        : world(w), pc(w, WithAnimator(std::move(files))) {
        pc.BootToDesktop();
    }
    // Static because it runs in the constructor's initializer list, before the computer exists.
    static std::vector<std::shared_ptr<component::software::File>> WithAnimator(std::vector<std::shared_ptr<component::software::File>> files) {
        files.insert(files.begin(), test::Program("Animator"));
        return files;
    }
    // Remembers the program opened last, which the other helpers then read. Given a saved
    // animation's path, it opens that file in the program.
    Animator& Open(const std::string& path = "Animator.exe") { return *(app = &pc.Open<Animator>(path)); }
    // Frames of solid red, green and blue.
    Animator& WithFrames(int count, int w = 4, int h = 2) {
        Open();
        const Color colours[] = {Color::red(), Color::green(), Color::blue()};
        // Colours repeat after three, so frame 3 would be red again. The save test relies on frame
        // 2 being blue.
        for (int i = 0; i < count; ++i) app->AddPicture(test::Picture(w, h, colours[i % 3]));
        return *app;
    }
    // The raw pointer serves to compare identity with a frame's texture.
    const platform::Texture2D* Previewed() const { return static_cast<const platform::Texture2D*>(app->preview->texture().get()); }
    struct Buttons {
        bool remove, up, down;
        friend bool operator==(Buttons, Buttons) = default;
    };
    // The order is remove, up, down, matching the rows of the selection test.
    Buttons Enabled() const {
        return {app->removeButton->interactable(), app->moveUpButton->interactable(), app->moveDownButton->interactable()};
    }
};

}  // namespace

TEST(Animator, TakesOnlyFramesOfTheFirstFramesSize) {
    test::SystemWorld world;
    Studio s(world, {test::PictureFile("a.pic", 4, 2), test::PictureFile("big.pic", 8, 8), test::Plain("junk.pic", "???")});
    Animator& app = s.Open();
    // This opens the file picker; the taps that follow choose a file by its visible name and
    // confirm it.
    app.AddFrame();
    ASSERT_TRUE(s.pc.pc.Tap("a.pic"));
    ASSERT_TRUE(s.pc.pc.Tap("Open"));
    ASSERT_EQ(app.frames.size(), 1u);
    EXPECT_EQ(app.frameResolution, (Animator::Size{4, 2}));
    EXPECT_TRUE(app.frames[0].obj->activeInHierarchy());

    app.AddFrame();
    ASSERT_TRUE(s.pc.pc.Tap("big.pic"));
    // The first picture set the size to 4x2, so this 8x8 one is refused with a message, which is
    // closed before the next attempt.
    ASSERT_TRUE(s.pc.pc.Tap("Open"));
    EXPECT_EQ(app.frames.size(), 1u);
    EXPECT_TRUE(s.pc.pc.Shows("Only supports 4x2 resolution"));
    ASSERT_TRUE(s.pc.pc.Tap("OK"));

    app.AddFrame();
    ASSERT_TRUE(s.pc.pc.Tap("junk.pic"));
    ASSERT_TRUE(s.pc.pc.Tap("Open"));
    EXPECT_EQ(app.frames.size(), 1u) << "a file that is no picture adds nothing";
}

TEST(Animator, SelectionDecidesWhichEditsAreOffered) {
    test::SystemWorld world;
    Studio s(world);
    Animator& app = s.WithFrames(3);
    using B = Studio::Buttons;
    // With three frames, the first cannot move up and the last cannot move down; -1 means nothing
    // is selected and switches all three buttons off.
    const struct {
        int select;
        B buttons;
    } cases[] = {{-1, {false, false, false}}, {0, {true, false, true}}, {1, {true, true, true}}, {2, {true, true, false}}};
    for (const auto& c : cases) {
        app.SelectFrame(c.select);
        EXPECT_EQ(s.Enabled(), c.buttons) << c.select;
        for (int i = 0; i < 3; ++i) {
            // Exactly the selected frame carries the highlight colour, and a selection of -1
            // leaves every outline normal.
            EXPECT_EQ(app.frames[static_cast<std::size_t>(i)].outline->color(), i == c.select ? app.selectedColor : app.frameColor)
                << c.select << " outline " << i;
        }
    }
    app.SelectFrame(1);
    EXPECT_EQ(app.canvas->texture(), app.frames[1].tex);

    // Keeping the textures themselves allows each frame to be recognised after its index has
    // changed.
    auto first = app.frames[0].tex, second = app.frames[1].tex;
    // The frame swaps places with its neighbour and the selection goes with it, from index 1 to 0.
    app.MoveUp();
    EXPECT_EQ(app.selectedIndex, 0);
    EXPECT_EQ(app.frames[0].tex, second);
    EXPECT_EQ(app.frames[1].tex, first);
    EXPECT_EQ(app.frames[0].obj->transform().GetSiblingIndex(), 0u) << "the buttons follow";
    app.MoveDown();
    // Two moves take the same frame from 0 through 1 to 2, the end of the list.
    app.MoveDown();
    EXPECT_EQ(app.selectedIndex, 2);
    EXPECT_EQ(app.frames[2].tex, second);

}

TEST(Animator, RemovingTheLastFrameLeavesNothingSelected) {
    test::SystemWorld world;
    Studio s(world);
    Animator& app = s.WithFrames(2);
    app.SelectFrame(1);
    // The selected frame was the last in the list, so the index has to fall back from 1 to 0 to
    // stay in range.
    app.RemoveFrame();
    EXPECT_EQ(app.selectedIndex, 0) << "the one before takes its place";
    app.RemoveFrame();
    EXPECT_TRUE(app.frames.empty());
    EXPECT_EQ(app.selectedIndex, -1);
    EXPECT_EQ(app.canvas->texture(), nullptr);
    EXPECT_EQ(s.Enabled(), (Studio::Buttons{false, false, false}));
    // A frame passes before the children are counted, so that the removed frames' objects can be
    // gone.
    s.world.Frame();
    EXPECT_EQ(app.frameParent->childCount(), 0u);
}

TEST(Animator, ThePreviewStepsAtTheChosenRate) {
    test::SystemWorld world;
    Studio s(world);
    Animator& app = s.WithFrames(2);
    // 2.5 frames per second makes one step last 0.4 s, the basis for the times below.
    app.fpsSlider->SetValue(2.5f);
    EXPECT_EQ(app.fpsText->text(), "2.5 FPS");
    // Restarting sets the preview back to the first frame, so the following times count from here.
    app.RestartPreview();
    const auto* a = app.frames[0].tex.get();
    const auto* b = app.frames[1].tex.get();
    s.world.Advance(0.35);
    EXPECT_EQ(s.Previewed(), a);
    s.world.Advance(0.1);
    EXPECT_EQ(s.Previewed(), b) << "after 0.4 s";
    // The checks fall at 0.35, 0.45, 0.75 and 0.9 s; changes are due at 0.4 and 0.8 s, so none
    // sits on a boundary.
    s.world.Advance(0.3);
    EXPECT_EQ(s.Previewed(), b);
    s.world.Advance(0.15);
    EXPECT_EQ(s.Previewed(), a) << "round again";
    app.fpsSlider->SetValue(3);
    // A whole rate is printed without decimals.
    EXPECT_EQ(app.fpsText->text(), "3 FPS");

    app.SelectFrame(1);
    app.RemoveFrame();
    for (int i = 0; i < 3; ++i) {
        // Half a second is longer than one step at 3 FPS, so each pass gives the preview a chance
        // to step, and it must wrap to the single frame.
        s.world.Advance(0.5);
        EXPECT_EQ(s.Previewed(), a) << "one frame shows all the time";
    }
}

TEST(Animator, SavesAnAnimationThatOpensWithItsFramesAndRate) {
    test::SystemWorld world;
    Studio s(world);
    Animator& app = s.WithFrames(3);
    app.fpsSlider->SetValue(2.5f);
    app.Save();
    auto& dialog = *s.pc.os()->SaveDialog();
    EXPECT_EQ(dialog.fileNameInput->text(), "Untitled");
    EXPECT_EQ(dialog.extensions, std::vector<std::string>{".anim"});
    dialog.Save();
    app.Close();
    // The closed window gets a frame to go away before the program is opened again.
    s.world.Frame();

    Animator& again = s.Open("Untitled.anim");
    ASSERT_EQ(again.frames.size(), 3u);
    EXPECT_EQ(again.frameResolution, (Animator::Size{4, 2}));
    // The third frame comes back as pure blue, which proves both the frame order and the pixel
    // colours.
    EXPECT_EQ(again.frames[2].tex->GetPixel32(0, 0), platform::Color32(0, 0, 255, 255));
    EXPECT_NEAR(again.fpsSlider->value(), 2.5f, 1e-4f);
    EXPECT_EQ(again.fpsText->text(), "2.5 FPS");
}

TEST(Animator, UploadsToADisplayOfItsSizeAfterTheProgressBar) {
    test::SystemWorld world;
    Studio s(world);
    Animator& app = s.WithFrames(2, 16, 8);
    auto& display = test::MakeDevice<component::LedDisplay>("Matrix", 2, {0.5f, 0, 0});
    display.targetResolution = {16, 8};
    auto& other = test::MakeDevice<component::LedDisplay>("Small", 2, {0.6f, 0, 0});
    other.targetResolution = {8, 8};
    s.world.Frame();

    // The 16x8 frames do not fit this display, and the message names the size the display takes,
    // not that of the frames.
    app.UploadToDisplay(other);
    EXPECT_TRUE(s.pc.pc.Shows("Only supports 8x8 resolution")) << "the size that display takes";
    ASSERT_TRUE(s.pc.pc.Tap("OK"));

    app.UploadToDisplay(display);
    auto& bar = *s.pc.os()->progressBar;
    EXPECT_TRUE(bar.Showing());
    EXPECT_EQ(bar.progressTitle->text(), "Uploading");
    s.world.Advance(0.8);
    // The display receives nothing while the bar is still running; the data arrives when the bar
    // finishes, after 0.8 s and by 1.1 s.
    EXPECT_FALSE(display.data.has_value());
    s.world.Advance(0.3);
    EXPECT_FALSE(bar.Showing());
    ASSERT_TRUE(display.data.has_value());
    EXPECT_EQ(display.type, component::LedDisplay::DisplayType::Custom);
    EXPECT_EQ(display.customTextures.size(), 2u);
    // The time per frame travels inside the uploaded data, so the display can play at the rate
    // chosen here.
    EXPECT_FLOAT_EQ(save_management::FormatConverter::StringToMov(*display.data).interval, app.Interval());
}

TEST(Animator, UploadsToThePairedDisplayChosenInTheDevicePicker) {
    test::SystemWorld world;
    Studio s(world);
    Animator& app = s.WithFrames(2, 16, 8);
    auto& display = test::MakeDevice<component::LedDisplay>("Matrix", 2, {0.5f, 0, 0});
    display.targetResolution = {16, 8};
    s.world.Frame();
    // The pairing is written straight into the computer's device list. The picker shows the saved
    // name "Desk Matrix", while the stored Id leads to the actual display, which was created as
    // "Matrix".
    component::software::os::WirelessDeviceList(*s.pc.os()).Save({{"Desk Matrix", 2, display.Id()}});

    app.Upload();
    ASSERT_TRUE(s.pc.pc.Tap("Desk Matrix"));
    ASSERT_TRUE(s.pc.pc.Tap("Select"));
    EXPECT_TRUE(s.pc.os()->progressBar->Showing());
    s.world.Advance(1.1);
    EXPECT_EQ(display.type, component::LedDisplay::DisplayType::Custom);
    EXPECT_EQ(display.customTextures.size(), 2u);
}
