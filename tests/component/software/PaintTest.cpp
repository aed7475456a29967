/*
 * Checks the drawing program and its colour picker on a simulated computer that has booted to the
 * desktop, partly by tapping buttons and partly by calling methods directly. A small fixture
 * starts the computer, puts the program on its drive and remembers the window opened last, whose
 * picture the pixel checks read. The usual path is a size form, a created picture, strokes or
 * colour picks on it, and in one test a save and a reopening. Results are read from texture
 * pixels, input fields and stored file content.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <utility>

#include "PictureRig.h"
#include "component/software/ColorPicker.h"
#include "component/software/Paint.h"
#include "component/software/PointerHub.h"
#include "component/software/os/SaveDialog.h"
#include "platform/codec/Base64.h"
#include "platform/services/ScriptedMediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/FormatConverter.h"

using namespace qx;
using component::software::ColorPicker;
using component::software::Paint;
using platform::Color;
using platform::Vector2;

namespace {

// Black reads through `paint`, which stays null until Open or New has run or a test has set it, so
// a picture must exist before pixels are asked for. The world is held by reference and must
// outlive the Studio.
struct Studio {
    test::SystemWorld& world;
    test::ToolComputer pc;
    Paint* paint = nullptr;

    explicit Studio(test::SystemWorld& w, std::vector<std::shared_ptr<component::software::File>> files = {})
        : world(w), pc(w, WithPaint(std::move(files))) {
        pc.BootToDesktop();
    }
    // Static because it runs in the initializer list, before `pc` exists. The program goes in
    // front: files a and b become Paint.exe, a, b.
    static std::vector<std::shared_ptr<component::software::File>> WithPaint(std::vector<std::shared_ptr<component::software::File>> files) {
        files.insert(files.begin(), test::Program("Paint"));
        return files;
    }
    // A picture's path opens that picture instead of the empty form. Opening again points `paint`,
    // and with it Black, at the new window.
    Paint& Open(const std::string& path = "Paint.exe") { return *(paint = &pc.Open<Paint>(path)); }
    // Goes through the real Create button, so the preset must have left a valid size in the form:
    // 0 gives 32x32 and 1 gives 32x70.
    Paint& New(int preset) {
        Open();
        paint->ApplyPreset(preset);
        EXPECT_TRUE(pc.pc.Tap("Create"));
        return *paint;
    }
    bool Black(int x, int y) const { return paint->texture->GetPixel32(x, y) == platform::Color32(0, 0, 0, 255); }
};

}  // namespace

TEST(Paint, CreatesOnlyPicturesOfOneTo70PixelsASide) {
    test::SystemWorld world;
    Studio s(world);
    Paint& paint = s.Open();
    EXPECT_TRUE(paint.newDocument->activeSelf());
    EXPECT_FALSE(paint.workspace->activeSelf());
    EXPECT_FALSE(s.pc.pc.Shows("Save")) << "no menu bar on the new-picture form";
    // 70 passes and 71 fails, which pins the upper bound. 99999999999 is beyond a 32-bit integer
    // (at most 2147483647) and must be refused, not wrapped into range.
    const struct {
        const char *w, *h;
        bool ok;
    } cases[] = {{"1", "1", true},  {"70", "70", true}, {"32", "70", true}, {"0", "5", false}, {"71", "1", false},
                 {"5", "-1", false}, {"", "3", false},  {"99999999999", "3", false}};
    // Both fields are filled before the button is read, because between the two calls the form
    // holds a mix of two cases, such as the new width 71 beside the old height 5.
    for (const auto& c : cases) {
        paint.canvasWidthInput->SetText(c.w);
        paint.canvasHeightInput->SetText(c.h);
        EXPECT_EQ(paint.createButton->interactable(), c.ok) << c.w << " x " << c.h;
    }
    paint.ApplyPreset(0);
    EXPECT_EQ(paint.canvasWidthInput->text() + "x" + paint.canvasHeightInput->text(), "32x32");
    paint.ApplyPreset(1);
    EXPECT_EQ(paint.canvasWidthInput->text() + "x" + paint.canvasHeightInput->text(), "32x70");
    // Preset 1 left 70 in the height field, and an unknown index must not disturb it.
    paint.ApplyPreset(2);
    EXPECT_EQ(paint.canvasHeightInput->text(), "70") << "no third preset";
}

TEST(Paint, ANewPictureIsWhiteAndShowsTheWorkspaceWithItsMenu) {
    test::SystemWorld world;
    Studio s(world);
    // Starts the program from its desktop icon instead of Studio's Open, so `paint` has to be set
    // by hand from the running app. The cast gives null if another program came up.
    ASSERT_TRUE(s.pc.pc.Tap("Paint"));
    s.world.Frame();
    ASSERT_NE(s.paint = dynamic_cast<Paint*>(s.pc.os()->runningApp.get()), nullptr);
    s.world.Frame();
    ASSERT_TRUE(s.pc.pc.Tap("32 x 70"));
    ASSERT_TRUE(s.pc.pc.Tap("Create"));
    Paint& paint = *s.paint;
    EXPECT_EQ(paint.canvasSize, (Paint::Size{32, 70}));
    ASSERT_NE(paint.texture, nullptr);
    EXPECT_EQ(paint.texture->format(), platform::TextureFormat::RGB24);
    // Pixels count from zero, so (31, 69) is the far corner of a 32x70 picture; swapped sides
    // would not reach it.
    EXPECT_EQ(paint.texture->GetPixel32(31, 69), platform::Color32(255, 255, 255, 255));
    EXPECT_TRUE(paint.workspace->activeSelf());
    EXPECT_FALSE(paint.newDocument->activeSelf());
    EXPECT_TRUE(s.pc.pc.Shows("Save"));
    const platform::Rect surface = paint.canvasTransform->rect();
    EXPECT_NEAR(surface.width / surface.height, 32.0f / 70.0f, 1e-3f) << "the surface keeps the picture's shape";
}

TEST(Paint, ATouchPaintsTheOnlyPixelOfAOneByOnePicture) {
    test::SystemWorld world;
    Studio s(world);
    Paint& paint = s.Open();
    paint.canvasWidthInput->SetText("1");
    paint.canvasHeightInput->SetText("1");
    paint.Create();
    // The press lands in the middle and the pointer ends far outside. With a single pixel,
    // positions on the surface and positions clamped to its edge both come out as (0, 0).
    ASSERT_TRUE(platform::UiDriver::Drag(paint.canvas->gameObject(), {300, -300}, 4)) << "a drag off the surface";
    EXPECT_TRUE(s.Black(0, 0));
}

TEST(Paint, AFastDragLeavesAnUnbrokenLine) {
    test::SystemWorld world;
    Studio s(world);
    Paint& paint = s.New(0);
    // Through the screen: a press at the middle and one long move to the right.
    ASSERT_TRUE(platform::UiDriver::Drag(paint.canvas->gameObject(), {paint.canvasTransform->rect().width * 0.25f, 0}, 2));
    for (int x = 16; x < 24; ++x) EXPECT_TRUE(s.Black(x, 16)) << x;
    EXPECT_FALSE(s.Black(25, 16));

    // Two far-apart touches of one stroke: every pixel of the way, each touching the next.
    paint.first = true;
    // `first` makes this touch begin a new stroke, so it is not joined to the end of the drag
    // above.
    paint.Draw({2.5f, 30.5f});
    paint.Draw({29.5f, 3.2f});
    // A flood fill over black pixels, starting at the first touch (2.5, 30.5 falls in pixel 2,
    // 30). It steps to the eight neighbours, so a diagonal step counts as joined but a gap stops
    // it.
    std::set<std::pair<int, int>> seen{{2, 30}};
    std::deque<std::pair<int, int>> open{{2, 30}};
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int nx = x + dx, ny = y + dy;
                // The bounds are tested before Black reads the pixel. Pixels enter `seen` when
                // they are queued, so none is queued twice and the loop ends after at most 32 x 32
                // of them.
                if (nx < 0 || ny < 0 || nx >= 32 || ny >= 32 || seen.count({nx, ny}) || !s.Black(nx, ny)) continue;
                seen.insert({nx, ny});
                open.emplace_back(nx, ny);
            }
        }
    }
    EXPECT_TRUE(seen.count({29, 3})) << "the line reaches the second touch";
}

TEST(Paint, DrawLineEndsOnWholeNumberPointsAndClampsToTheEdge) {
    auto tex = test::Picture(8, 8, Color::white());
    // Whole-number ends put the line exactly through pixel corners, where stepping from one pixel
    // to the next is a tie in x and y. The call must still finish and blacken the diagonal.
    Paint::DrawLine(*tex, {0, 0}, {7, 7}, Color::black());
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(tex->GetPixel32(i, i), platform::Color32(0, 0, 0, 255)) << i;
    // Both points lie in pixel (3, 3), which the diagonal has already blackened, so red there
    // would mean that something was drawn.
    Paint::DrawLine(*tex, {3.5f, 3.5f}, {3.9f, 3.1f}, Color::red());
    EXPECT_EQ(tex->GetPixel32(3, 3), platform::Color32(0, 0, 0, 255)) << "one pixel: nothing to join";
    // The end at x = 20 is beyond the width of 8 and is held at column 7. Pixel (7, 0) is off the
    // diagonal, so its red can come only from this line.
    Paint::DrawLine(*tex, {6, 0.5f}, {20, 0.5f}, Color::red());
    EXPECT_EQ(tex->GetPixel32(7, 0), platform::Color32(255, 0, 0, 255)) << "beyond the picture: its edge";
}

TEST(Paint, PickedColoursGoToTheFrontOfThePaletteMostRecentFirst) {
    test::SystemWorld world;
    Studio s(world);
    Paint& paint = s.New(0);
    const std::vector<Color> before = paint.allColors;
    // Three picks push three colours off the end, and the last check needs an old colour to remain
    // at index 3, hence at least four.
    ASSERT_GE(before.size(), 4u);
    ASSERT_EQ(paint.colorImages.size(), before.size());
    const Color picked[] = {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}, {0.7f, 0.8f, 0.9f, 1}};
    for (const Color& c : picked) {
        paint.PickColor();
        ASSERT_TRUE(paint.colorPicker->gameObject().activeSelf());
        paint.colorPicker->SetColor(c);
        ASSERT_TRUE(s.pc.pc.Tap("OK"));
    }
    std::vector<Color> expected{picked[2], picked[1], picked[0]};
    // The palette keeps its length: with a, b, c, d, e and picks x, y, z in that order, the result
    // is z, y, x, a, b.
    expected.insert(expected.end(), before.begin(), before.end() - 3);
    EXPECT_EQ(paint.allColors, expected);
    EXPECT_EQ(paint.drawColor, picked[2]);
    EXPECT_EQ(paint.colorImages[1]->color(), picked[1]) << "the swatches follow";

    paint.PickColor();
    paint.colorPicker->SetColor(Color::red());
    ASSERT_TRUE(s.pc.pc.Tap("Cancel"));
    EXPECT_EQ(paint.allColors, expected) << "cancelled: nothing changes";
    // The three picks moved the former first colour to index 3.
    paint.SelectColor(3);
    EXPECT_EQ(paint.drawColor, before[0]);
}

TEST(ColorPicker, ShowsChannelsRoundedHalfToEvenAndReadsWebColours) {
    test::SystemWorld world;
    Studio s(world);
    ColorPicker& picker = *s.New(0).colorPicker;
    // Channels out of range are clamped for display: 1.2 shows as 255 and -0.1 as 0. In the hex
    // field 128 is written as 80.
    picker.PickColor({0.5f, 1.2f, -0.1f, 1}, [](Color) {});
    EXPECT_EQ(picker.redText->text(), "R:128") << "127.5 goes to the even neighbour";
    EXPECT_EQ(picker.greenText->text(), "G:255");
    EXPECT_EQ(picker.blueText->text(), "B:0");
    EXPECT_EQ(picker.hexInput->text(), "#80FF00");
    picker.redSlider->SetValue(0.25f);
    EXPECT_EQ(picker.redText->text(), "R:64");
    // 0.25 x 255 is 63.75, shown as 64, but the stored channel keeps 0.25 and not 64 / 255, so
    // rounding touches the text alone.
    EXPECT_FLOAT_EQ(picker.color.r, 0.25f);

    // In the three-digit form each digit is doubled, so a becomes aa. Eight digits carry alpha in
    // the last pair, and a colour name may have a capital letter.
    const struct {
        const char* text;
        Color color;
    } colours[] = {{"#00ff00", {0, 1, 0, 1}},
                   {"#abc", {0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f, 1}},
                   {"#11223344", {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}},
                   {"Teal", {0, 128 / 255.0f, 128 / 255.0f, 1}}};
    for (const auto& c : colours) {
        picker.OnEndEditHex(c.text);
        EXPECT_EQ(picker.color, c.color) << c.text;
        EXPECT_FLOAT_EQ(picker.greenSlider->value(), c.color.g) << c.text;
    }
    // A wrong digit count, letters that are not hex digits, a missing # and a bare # are refused.
    // Teal was the last colour accepted, so its #008080 comes back into the field.
    for (const char* bad : {"#12345", "#gg0000", "00ff00", "#"}) {
        picker.hexInput->SetText(bad);
        picker.OnEndEditHex(bad);
        EXPECT_EQ(picker.hexInput->text(), "#008080") << bad << ": the current colour again";
    }
}

TEST(Paint, SavesAPictureFileThatOpensAgainAndABrokenOneStaysOnTheForm) {
    test::SystemWorld world;
    // The two files fail at different stages: the first is not Base64 at all, while the second
    // decodes cleanly to text that is not a picture.
    Studio s(world, {test::Plain("broken.pic", "not base64!"), test::Plain("text.pic", platform::Base64::Encode(std::string("hello")))});
    Paint& paint = s.New(1);
    // Row 60 exists only because the picture is 70 high, so mixing up width and height on saving
    // or loading would lose this pixel.
    paint.Draw({5.5f, 60.5f});
    paint.Save();
    auto& dialog = *s.pc.os()->SaveDialog();
    EXPECT_EQ(dialog.fileNameInput->text(), "Untitled");
    EXPECT_EQ(dialog.extensions, std::vector<std::string>{".pic"});
    dialog.Save();
    std::shared_ptr<component::software::File> saved;
    ASSERT_TRUE(s.pc.drive.TryGetFile("Untitled.pic", saved));
    // Decodes the stored text without Paint, so a mistake that saving and loading share cannot
    // hide.
    auto tex = save_management::FormatConverter::StringToTexture(saved->content, false);
    EXPECT_EQ(tex->width(), 32);
    EXPECT_EQ(tex->height(), 70);
    paint.Close();
    s.world.Frame();

    Paint& again = s.Open("Untitled.pic");
    EXPECT_TRUE(again.workspace->activeSelf());
    EXPECT_EQ(again.canvasSize, (Paint::Size{32, 70}));
    EXPECT_TRUE(s.Black(5, 60));
    EXPECT_FALSE(s.Black(6, 60));
    again.Close();
    s.world.Frame();

    for (const char* path : {"broken.pic", "text.pic"}) {
        Paint& broken = s.Open(path);
        EXPECT_TRUE(broken.newDocument->activeSelf()) << path;
        EXPECT_FALSE(broken.workspace->activeSelf()) << path;
        broken.Close();
        s.world.Frame();
    }
}

TEST(Paint, AnImportedPhotoIsScaledToThePicturesSize) {
    test::SystemWorld world;
    Studio s(world);
    Paint& paint = s.New(0);
    const std::string folder = test::TempFolder("paint-import");
    const std::vector<std::uint8_t> png = test::Picture(64, 16, Color::red())->EncodeToPNG();
    ASSERT_TRUE(platform::FileSystem::WriteAtomic(folder + "/photo.png", std::string(png.begin(), png.end())));
    ASSERT_TRUE(platform::FileSystem::WriteAtomic(folder + "/notes.txt", "not a picture"));
    auto picker = std::make_unique<platform::ScriptedMediaPicker>();
    picker->answers = {folder + "/notes.txt", "", folder + "/photo.png"};
    // Ownership moves to MediaPicker two lines on, so a reference is kept for looking at the
    // recorded requests.
    platform::ScriptedMediaPicker& scripted = *picker;
    platform::MediaPicker::SetCurrent(std::move(picker));

    // The answers are used in order, one for each OpenLocalFile, so the text file comes first and
    // the photo third.
    paint.OpenLocalFile();
    paint.OpenLocalFile();
    EXPECT_EQ(paint.texture->GetPixel32(0, 0), platform::Color32(255, 255, 255, 255)) << "nothing usable picked";
    paint.OpenLocalFile();
    EXPECT_EQ(scripted.mimeTypes.back(), "image/*");
    EXPECT_EQ(paint.texture->width(), 32);
    EXPECT_EQ(paint.texture->height(), 32);
    // The photo is only 16 pixels high, so red in row 20 shows that it was stretched to 32x32 and
    // not copied in at its own size.
    EXPECT_EQ(paint.texture->GetPixel32(10, 20), platform::Color32(255, 0, 0, 255));
    EXPECT_EQ(paint.display->texture(), paint.texture);
    // The picker is global, so it is taken out again before other tests run; `scripted` must not
    // be used after this.
    platform::MediaPicker::SetCurrent(nullptr);
}
