// The game's look, drawn: menus in the dark style, the computer's screens in the light one, and a
// tap on a themed button landing where the button was drawn.
#include "content/ui/UiBuilder.h"
#include "gl/UiFixture.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

using namespace qx::platform;
using qx::content::ButtonRole;
using qx::content::TextRole;
using qx::content::UiBuilder;
using qx::content::UiIcon;
using qx::content::UiStyle;

namespace {

// Builds whole screens in the menu and desktop styles and checks colours at points worked out from
// the layout. Two tests draw through a display camera into a texture: Stage creates it and keeps
// it in target_, Picture advances the world and reads it back, and PixelsOf gives an element's
// rectangle in that same picture. The order is therefore Stage, the elements, Picture, then the
// rectangles. ThemeOnScreen draws on the screen itself and goes the other way, finding a button in
// the picture and tapping there. Heights grow upwards, so yMin is a bottom edge.
class Theme : public qx::test::UiDrawTest {
protected:
    // A display camera drawing one canvas of the style into a picture of width × height.
    GameObject& Stage(UiStyle style, int width, int height, Color background) {
        Camera& camera = MakeCamera({500, 0, 0}, {500, 0, 1}, background, "Display Camera");
        // Only the interface layer passes the mask, so the background colour is what shows
        // wherever the canvas draws nothing.
        camera.cullingMask = 1 << Layers::kUI;
        camera.depth = -1;
        camera.targetTexture = RenderTexture::Create(width, height, 24);
        target_ = camera.targetTexture;
        GameObject* root = GameObject::Attach(UiBuilder::MakeCanvas(style, "Showcase"));
        Canvas& canvas = *root->GetComponent<Canvas>();
        // Tied to this camera, the canvas is laid out for the camera's texture. The width and
        // height given to Stage decide where things land, not the size of the screen.
        canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(&camera);
        return *root;
    }
    std::shared_ptr<Texture2D> Picture(const std::string& name) {
        world().Advance(0.25);  // past the controls' fades
        return Read(target_.get(), target_->width(), target_->height(), name);
    }
    // Where an element was laid out, in pixels of the stage's picture.
    static Rect PixelsOf(GameObject& element) {
        Vector3 c[4];
        // Corners 0 and 2 are taken as bottom left and top right and used as pixel positions
        // without conversion. That holds while one world unit of the canvas is one pixel of the
        // picture and the element is not rotated.
        static_cast<RectTransform&>(element.transform()).GetWorldCorners(c);
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    static Vector2 Middle(const Rect& r) { return r.center(); }
    // All three channels must pass, here and in Dark, so a strong colour with one low channel is
    // not light, and anything between 0.3 and 0.8 is neither.
    static bool Light(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }
    static bool Dark(Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; }

    std::shared_ptr<RenderTexture> target_;
};

TEST_F(Theme, TheMenuStyleDrawsItsPanelsButtonsAndTextWhereTheyAreLaidOut) {
    UiBuilder ui(UiStyle::Menu);
    const auto& colors = ui.theme().colors;
    GameObject& root = Stage(UiStyle::Menu, 1280, 720, Color(0.10f, 0.12f, 0.16f));

    // The main menu on the left...
    GameObject& menu = ui.AddColumn(root, "Main Menu", 14);
    UiBuilder::FitToContent(menu);
    static_cast<RectTransform&>(menu.transform()).Place({0, 0.5f}, {0, 0}, {80, 0});
    // With the pivot on the left edge at half height, the fitted column grows to the right and
    // equally up and down as entries are added.
    static_cast<RectTransform&>(menu.transform()).SetPivot({0, 0.5f});
    ui.AddLabel(menu, "VEXLOR", TextRole::Title);
    ui.AddLabel(menu, "Build it. Boot it. Break it.", TextRole::Muted);
    Button& play = ui.AddButton(menu, "Play");
    UiBuilder::SetSize(play.gameObject(), 280, -1);
    ui.AddButton(menu, "Load Room", ButtonRole::Secondary);
    ui.AddButton(menu, "Online Gallery", ButtonRole::Secondary);
    ui.AddButton(menu, "Settings", ButtonRole::Secondary);
    ui.AddButton(menu, "Quit", ButtonRole::Danger);

    // ...and a settings window on the right.
    qx::content::UiWindow window = ui.AddWindow(root, "Settings", {600, 540});
    static_cast<RectTransform&>(window.root->transform()).SetAnchoredPosition({250, 0});
    GameObject& body = ui.AddColumn(*window.content, "Body", 14);
    static_cast<RectTransform&>(body.transform()).Stretch();
    ui.AddTabRow(body, {"General", "Graphics", "Sound"}, 1);
    ui.AddToggle(body, "Show frame rate", true);
    ui.AddToggle(body, "Invert look", false);
    GameObject& volume = ui.AddRow(body, "Volume Row");
    UiBuilder::SetSize(ui.AddLabel(volume, "Volume").gameObject(), 140, -1);
    ui.AddSlider(volume, 0, 1, 0.65f);
    GameObject& quality = ui.AddRow(body, "Quality Row");
    UiBuilder::SetSize(ui.AddLabel(quality, "Resolution").gameObject(), 140, -1);
    UiBuilder::SetFlexible(ui.AddDropdown(quality, {"Full", "Three quarters", "Half"}, 0).gameObject(), 1, 0);
    ui.AddInputField(body, "Player name");
    ui.AddProgressBar(body, 0.4f);
    ui.AddSpacer(body);
    GameObject& actions = ui.AddRow(body, "Actions");
    actions.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleRight);
    // The spacer takes up the row's spare width, which leaves the two buttons at its right end.
    UiBuilder::SetFlexible(ui.AddSpacer(actions), 1, 0);
    ui.AddButton(actions, "Cancel", ButtonRole::Secondary);
    Button& apply = ui.AddButton(actions, "Apply");

    auto shot = Picture("theme-menu");
    const Rect playRect = PixelsOf(play.gameObject());
    // Four tenths of the width left of the middle is one tenth in from the left edge: for a button
    // 280 pixels wide, 112 left of the centre and 28 inside. The label's glyphs stay out of the
    // average there.
    const Vector2 inside = Middle(playRect) + Vector2(-playRect.width * 0.4f, 0);
    EXPECT_TRUE(Near(Average(*shot, static_cast<int>(inside.x), static_cast<int>(inside.y)), colors.accent, 0.05f))
        << "the primary button in the accent colour";
    int ink = 0;
    // Where is called for its count alone; the bounding box it returns is dropped.
    Where(*shot, Light, playRect, &ink);
    EXPECT_GT(ink, 80) << "with its light label inside it";
    EXPECT_TRUE(Near(Average(*shot, static_cast<int>(PixelsOf(apply.gameObject()).center().x - 30),
                             static_cast<int>(PixelsOf(apply.gameObject()).center().y)),
                     colors.accent, 0.05f));
    // The window body where nothing else is drawn: the panel colour.
    const Rect frame = PixelsOf(*window.root);
    // Taken 14 pixels in from the right edge and 90 up from the bottom, a spot in the margin
    // beside the body's controls.
    const Color panel = Average(*shot, static_cast<int>(frame.xMax() - 14), static_cast<int>(frame.yMin() + 90));
    EXPECT_TRUE(Near(panel, colors.panel, 0.04f));
    // Its shadow darkens the backdrop just below it, and fades out further away.
    const Color below = Average(*shot, static_cast<int>(frame.center().x), static_cast<int>(frame.yMin() - 6));
    const Color far = Average(*shot, static_cast<int>(frame.center().x), static_cast<int>(frame.yMin() - 60));
    // The margin of 0.02 matters: with no shadow both samples would be the same backdrop and the
    // check would fail.
    EXPECT_LT(Brightness(below), Brightness(far) - 0.02f);
}

TEST_F(Theme, TheDesktopStyleIsLightWithADarkTitleOnItsWindows) {
    UiBuilder ui(UiStyle::Desktop);
    const auto& colors = ui.theme().colors;
    GameObject& root = Stage(UiStyle::Desktop, 1024, 768, Color(0.18f, 0.42f, 0.62f));
    qx::content::UiWindow window = ui.AddWindow(root, "File Manager", {560, 400});
    GameObject& body = ui.AddColumn(*window.content, "Body");
    static_cast<RectTransform&>(body.transform()).Stretch();
    GameObject& toolbar = ui.AddRow(body, "Toolbar");
    ui.AddIconButton(toolbar, UiIcon::ChevronLeft);
    ui.AddIconButton(toolbar, UiIcon::Plus);
    ui.AddInputField(toolbar, "Search files");
    qx::content::UiScrollList list = ui.AddScrollList(body);
    for (const char* name : {"System/boot.bin", "Documents/notes.txt", "Pictures/cat.png", "Apps/paint.exe", "Apps/miner.exe",
                             "Music/loop.wav", "Videos/intro.mp4", "Downloads/readme.txt", "Games/pong.exe"}) {
        ui.AddListRow(list, name);
    }
    GameObject& actions = ui.AddRow(body, "Actions");
    UiBuilder::SetFlexible(ui.AddSpacer(actions), 1, 0);
    ui.AddButton(actions, "Rename", ButtonRole::Secondary);
    Button& open = ui.AddButton(actions, "Open");
    // The dialog goes on the root after the window, so it and its scrim are drawn over everything
    // built so far.
    qx::content::UiDialog dialog = ui.AddDialog(root, "Delete file?", "\"notes.txt\" will be removed from the drive. This cannot be undone.");
    ui.AddDialogButton(dialog, "Cancel", ButtonRole::Secondary);
    ui.AddDialogButton(dialog, "Delete", ButtonRole::Danger);

    auto shot = Picture("theme-desktop");
    // Behind the dialog's scrim everything is a little darker, but the window still reads as light.
    const Rect frame = PixelsOf(*window.root);
    // Eight pixels in from the bottom left corner lies the window's own surface, clear of the list
    // and the buttons.
    const Color body_ = Average(*shot, static_cast<int>(frame.xMin() + 8), static_cast<int>(frame.yMin() + 8));
    EXPECT_GT(Brightness(body_), 0.5f);
    // The title's parent is measured rather than the text itself, so the count covers the whole
    // bar.
    const Rect title = PixelsOf(*window.title->gameObject().parent());
    int dark = 0;
    Where(*shot, Dark, title, &dark);
    EXPECT_GT(dark, 0) << "the dark title text on the light bar";
    // The dialog is above the scrim: its body is the panel's white, not dimmed.
    const Rect d = PixelsOf(*dialog.frame);
    // Ten pixels in from the right edge at half height misses the message and the buttons. The
    // tolerance is tight, so a scrim drawn over the dialog would shift the colour and fail here.
    EXPECT_TRUE(Near(Average(*shot, static_cast<int>(d.xMax() - 10), static_cast<int>(d.center().y)), colors.panel, 0.03f));
    const Rect o = PixelsOf(open.gameObject());
    EXPECT_LT(Brightness(Average(*shot, static_cast<int>(o.center().x - o.width * 0.4f), static_cast<int>(o.center().y))),
              Brightness(colors.accent)) << "the open button dimmed by the scrim";
}

// Over the screen at a scale other than one: the event system hits what the pass drew.
class ThemeOnScreen : public Theme {
protected:
    void SetUp() override {
        Theme::SetUp();
        // A skip in the base SetUp does not leave this function by itself. Without the check the
        // rest of the setup would still run for a test that is not going to.
        if (IsSkipped()) return;
        Screen::SetResolution(960, 720, false);
    }
    void TearDown() override {
        // The resolution is static and outlives the test. Tests in this suite of pictures count on
        // 320 by 240, where 160, 120 is the middle, so it is put back before the base cleans up.
        Screen::SetResolution(320, 240, false);
        Theme::TearDown();
    }
    // Hands the tap to the input state and runs two frames, so the click counters must be read
    // only after it returns. The pixel uses the same bottom-left origin as the pictures.
    void Tap(Vector2 pixel) {
        InputModule::Of(world().engine()).state().Tap(pixel);
        world().Frame();
        world().Frame();
    }
};

TEST_F(ThemeOnScreen, ATapWhereAThemedButtonWasDrawnClicksIt) {
    UiBuilder ui(UiStyle::Menu);
    GameObject* root = GameObject::Attach(UiBuilder::MakeCanvas(UiStyle::Menu, "Menu"));
    GameObject& column = ui.AddColumn(*root, "Buttons", 24);
    UiBuilder::FitToContent(column);
    Button& back = ui.AddButton(column, "Back", ButtonRole::Secondary);
    Button& play = ui.AddButton(column, "Play");
    int backClicks = 0, playClicks = 0;
    // The listeners hold references to the two counters, which are locals, so all tapping has to
    // be over before the test body ends.
    back.onClick.AddListener([&] { ++backClicks; });
    play.onClick.AddListener([&] { ++playClicks; });
    // At a scale of one, canvas units and pixels are the same numbers, and a missing conversion
    // between them would go unnoticed.
    ASSERT_NE(root->GetComponent<Canvas>()->scaleFactor(), 1.0f);

    auto shot = Frame("theme-tap");
    ASSERT_EQ(shot->width(), 960);
    const Color accent = ui.theme().colors.accent;
    const auto isAccent = [accent](Color c) { return Near(c, accent, 0.04f); };
    int count = 0;
    // Back is a secondary button and should not match the accent, so the box closes round Play
    // alone. The label inside leaves holes in the matches but does not change their outer edges.
    const Rect drawn = Where(*shot, isAccent, Whole(*shot), &count);
    // This has to stop the test: with no match the rectangle is empty and the taps below would go
    // to the picture's corner.
    ASSERT_GT(count, 1000) << "the play button is drawn in the accent colour";

    Tap(drawn.center());
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Just above the drawn button is the gap between the two: nothing.
    Tap({drawn.center().x, drawn.yMax() + 6});
    // Play was added second and lies under Back. Six pixels above its top edge is in the gap as
    // long as the gap is wider than that on screen.
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Near its drawn corner, inside: still the button.
    Tap({drawn.xMin() + 10, drawn.yMin() + 10});
    // The count goes from 1 to 2, which shows that the area taking taps reaches close to the drawn
    // edge and not just the middle.
    EXPECT_EQ(playClicks, 2);
}

}  // namespace
