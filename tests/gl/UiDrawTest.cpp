// The interface as the renderer draws it, checked loosely: where colours land, never exact pixels.
#include "gl/UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/render/detail/Caret.h"

using namespace qx::platform;

namespace {

// Draws small scenes and canvases with the real renderer and checks the colours that come back. A
// test places rectangles with Box and Fill, calls Frame to run one frame and read the screen, then
// samples single spots with Average or finds the bounds of a hue with Where. The screen is 320 by
// 240 with its origin at the bottom left, and overlay canvases have scale 1, so the numbers given
// to Fill are also the pixels to look at. Objects have to be set up before Frame, since a picture
// does not follow later changes. UiFill runs one test over a table of fill settings.
class UiDraw : public qx::test::UiDrawTest {
protected:
    // A camera looking at a red box in front of a blue sky.
    void Scene() {
        GameObject* box = CreatePrimitive(PrimitiveType::Cube, "Box");
        box->transform().SetPosition({0, 0, 4});
        // The box is one unit deep round z = 4, so its front face is at 3.5 and reaches 1.5 to
        // each side, wide enough to stick out beside the panel drawn over it.
        box->transform().SetLocalScale({3, 3, 1});
        box->GetComponent<MeshRenderer>()->SetSharedMaterial(Unlit(Color::red()));
        MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue()).gameObject().SetTag("MainCamera");
    }
};

TEST_F(UiDraw, TheMenuCanvasIsDrawnOverTheScene) {
    Scene();
    Canvas& canvas = OverlayCanvas();
    Fill(canvas.gameObject(), "Panel", {110, 70}, {100, 100}, Color::green());
    auto shot = Frame("menu-over-scene");
    EXPECT_TRUE(Near(Average(*shot, 160, 120), Color::green())) << "the panel covers the box";
    // The panel starts at x = 110, so this spot is 10 pixels to its left and still on the box.
    EXPECT_TRUE(Near(Average(*shot, 100, 120), Color::red())) << "beside it the box shows";
    EXPECT_TRUE(Near(Average(*shot, 5, 5), Color::blue())) << "and the sky";
    // Its edges are where the layout put them.
    const Rect green = Where(*shot, Greenish, Whole(*shot));
    EXPECT_NEAR(green.xMin(), 110, 1);
    // Where adds one to the last matching pixel, so the right edge is 110 + 100 = 210 and not 209.
    // The tolerance of one allows for rounding at the edges.
    EXPECT_NEAR(green.xMax(), 210, 1);
    EXPECT_NEAR(green.yMin(), 70, 1);
    EXPECT_NEAR(green.yMax(), 170, 1);
}

TEST_F(UiDraw, OverlayCanvasesStackBySortingOrderWhateverOrderTheyCameIn) {
    Canvas& top = OverlayCanvas("Top", 5);
    Fill(top.gameObject(), "Red", {100, 80}, {120, 80}, Color::red());
    // The lower canvas is created second and covers the upper one completely, x 60 to 260 and y 60
    // to 180. Drawn in order of creation, green would hide the red at the middle. The second
    // sample, at 70, 70, is inside green only.
    Canvas& bottom = OverlayCanvas("Bottom", -2);
    Fill(bottom.gameObject(), "Green", {60, 60}, {200, 120}, Color::green());
    auto shot = Frame("sorting-order");
    EXPECT_TRUE(Near(Average(*shot, 160, 120), Color::red()));
    EXPECT_TRUE(Near(Average(*shot, 70, 70), Color::green()));
}

TEST_F(UiDraw, ANestedCanvasThatSortsOnItsOwnIsDrawnByItsOwnOrder) {
    Canvas& canvas = OverlayCanvas();
    GameObject* popup = Box(canvas.gameObject(), "Popup", {100, 80}, {120, 80});
    // Without the override the popup would follow the hierarchy, and the sibling added after it
    // would cover it. With it, order 10 is compared with the parent canvas's 0.
    popup->AddComponent<Canvas>().SetOverrideSorting(true);
    popup->GetComponent<Canvas>()->SetSortingOrder(10);
    popup->AddComponent<Image>().SetColor(Color::red());
    Fill(canvas.gameObject(), "Later Sibling", {60, 60}, {200, 120}, Color::green());
    auto shot = Frame("nested-sorting");
    EXPECT_TRUE(Near(Average(*shot, 160, 120), Color::red())) << "above its later sibling";
    EXPECT_TRUE(Near(Average(*shot, 70, 70), Color::green()));
    // Minus five is below the parent canvas's default of 0, so the same popup now goes under
    // everything in that canvas, the green sibling included.
    popup->GetComponent<Canvas>()->SetSortingOrder(-5);
    EXPECT_TRUE(Near(Average(*Frame("nested-sorting-below"), 160, 120), Color::green())) << "below its whole canvas";
}

TEST_F(UiDraw, TextShowsItsColoursInTheirOwnPlacesInLatinCyrillicAndChinese) {
    Canvas& canvas = OverlayCanvas();
    Text& text = Box(canvas.gameObject(), "Label", {10, 90}, {300, 60})->AddComponent<Text>();
    text.SetFontSize(28);
    text.SetAlignment(TextAnchor::MiddleLeft);
    // The colours are not pure but still pass the hue tests. For red, 0x20 is 32 / 255, about
    // 0.13, and 2.5 times that is 0.31, well under 1. For blue, 0x40 is about 0.25 and gives 0.63,
    // also under 1.
    text.SetText("<color=#FF2020>Привет</color> <color=#20FF20>Go</color> <color=#4040FF>你好</color>");
    auto shot = Frame("text-colours");
    const Rect all = Whole(*shot);
    int reds = 0, greens = 0, blues = 0;
    const Rect red = Where(*shot, Reddish, all, &reds);
    const Rect green = Where(*shot, Greenish, all, &greens);
    const Rect blue = Where(*shot, Bluish, all, &blues);
    // Each word is drawn, in its colour, left to right in the order written.
    EXPECT_GT(reds, 60) << "Cyrillic";
    EXPECT_GT(greens, 30) << "Latin";
    EXPECT_GT(blues, 60) << "Chinese";
    // Edges are whole numbers and xMax is one past the last pixel, so this lets the two boxes
    // touch but not overlap.
    EXPECT_LT(red.xMax(), green.xMin() + 1);
    EXPECT_LT(green.xMax(), blue.xMin() + 1);
    // Inside the label, around its middle line.
    const Rect label(10, 90, 300, 60);
    for (const Rect& r : {red, green, blue}) {
        EXPECT_GE(r.xMin(), label.xMin());
        EXPECT_LE(r.xMax(), label.xMax());
        EXPECT_GE(r.yMin(), label.yMin());
        EXPECT_LE(r.yMax(), label.yMax());
        EXPECT_NEAR(r.center().y, label.center().y, 8);
        EXPECT_GT(r.height, 12) << "glyphs of a 28 unit font are tall";
    }
    // The Chinese glyphs are wider than a Latin word of two letters: a whole em each.
    EXPECT_GT(blue.width, 40);
    // Where the layout measured the words to be (real fonts): the text's measured width.
    EXPECT_NEAR(blue.xMax() - label.xMin(), text.preferredWidth(), 6);
}

TEST_F(UiDraw, BoldAndSizeTagsDrawBiggerAndHeavierGlyphs) {
    Canvas& canvas = OverlayCanvas();
    Text& plain = Box(canvas.gameObject(), "Plain", {10, 150}, {300, 60})->AddComponent<Text>();
    plain.SetText("<color=#FFFFFF>HHHH</color>");
    plain.SetFontSize(20);
    Text& big = Box(canvas.gameObject(), "Big", {10, 40}, {300, 100})->AddComponent<Text>();
    big.SetText("<size=40><b>HHHH</b></size>");
    // The base size matches the plain label's, so the size tag alone accounts for the doubled
    // height.
    big.SetFontSize(20);
    auto shot = Frame("bold-size");
    const auto white = [](Color c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; };
    int plainCount = 0, bigCount = 0;
    // The two search areas cover rows 150 to 210 and 40 to 140, the labels' own rectangles, so
    // neither count picks up the other's glyphs.
    const Rect p = Where(*shot, white, {0, 150, 320, 60}, &plainCount);
    const Rect b = Where(*shot, white, {0, 40, 320, 100}, &bigCount);
    // Heights from 1.75 to 2.25 times the plain ones pass. If the plain text is not drawn at all,
    // its height is 0 and the division gives no finite value, which fails too.
    EXPECT_NEAR(b.height / p.height, 2.0f, 0.25f) << "size 40 against 20";
    // Doubling the size doubles width and height, which alone gives about four times the ink. The
    // heavier strokes have to bring the count above that.
    EXPECT_GT(bigCount, plainCount * 4) << "twice the size and bold: more than four times the ink";
}

TEST_F(UiDraw, AWorldCanvasIsDrawnIntoATextureThatAQuadShows) {
    // A display camera sees only the interface layer and draws into a texture...
    Camera& display = MakeCamera({100, 0, -2}, {100, 0, 0}, Color::black(), "Display Camera");
    display.cullingMask = 1 << 5;
    // The lower depth makes this camera draw before the main one, so the quad shows this frame's
    // texture and not an older one.
    display.depth = -1;
    display.targetTexture = RenderTexture::Create(64, 64, 24);
    GameObject* screen = GameObject::Create<RectTransform>("Screen Canvas");
    // The layer is set before Fill is called because Box copies the parent's layer when it creates
    // a child. Set later, the wallpaper would stay off the layer that the display camera sees.
    screen->SetLayer(5);
    auto& rt = static_cast<RectTransform&>(screen->transform());
    rt.SetSizeDelta({200, 200});
    rt.SetPosition({100, 0, 0});
    // A scale of 0.01 turns 200 canvas units into 2 world units.
    rt.SetLocalScale({0.01f, 0.01f, 0.01f});
    screen->AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    Fill(*screen, "Wallpaper", {0, 0}, {200, 200}, Color::yellow());
    // ...which a monitor quad shows to the main camera, which does not see the interface layer.
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "Monitor");
    quad->transform().SetPosition({0, 0, 2});
    quad->transform().SetLocalScale({2, 2, 1});
    auto material = Unlit(Color::white());
    material->SetMainTexture(display.targetTexture);
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Camera& main = MakeCamera({0, 0, 0}, {0, 0, 1}, Color::red(), "Main");
    main.cullingMask = ~(1u << 5);

    auto shot = Frame("world-canvas-monitor");
    // The result is not used. The call is here because Read also saves the picture when a folder
    // for pictures is set.
    Read(display.targetTexture.get(), 64, 64, "world-canvas-texture");
    EXPECT_TRUE(Near(Average(*shot, 160, 120), Color::yellow())) << "the canvas, through the texture";
    EXPECT_TRUE(Near(Average(*shot, 4, 4), Color::red())) << "around the monitor, the main camera's sky";
}

TEST_F(UiDraw, ACameraCanvasOfADisplayCameraEndsUpInItsTexture) {
    Camera& display = MakeCamera({100, 0, 0}, {100, 0, 1}, Color::black(), "Display Camera");
    display.cullingMask = 1 << 5;
    display.targetTexture = RenderTexture::Create(128, 96, 24);
    // OverlayCanvas puts the canvas on layer 5, the one layer in the display camera's mask. The
    // two calls after it turn it from an overlay into that camera's canvas.
    Canvas& canvas = OverlayCanvas("Monitor Canvas");
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&display);
    Fill(canvas.gameObject(), "Left", {0, 0}, {64, 96}, Color::green());
    // Drawn by that camera only: nothing of it reaches the screen.
    MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue(), "Main");
    auto shot = Frame("camera-canvas-screen");
    auto picture = Read(display.targetTexture.get(), 128, 96, "camera-canvas-texture");
    // The green fill covers x 0 to 64 of the 128 wide texture, so 30 is inside it and 100 shows
    // the camera's black background.
    EXPECT_TRUE(Near(Average(*picture, 30, 48), Color::green()));
    EXPECT_TRUE(Near(Average(*picture, 100, 48), Color::black()));
    // Where returns an empty rectangle when nothing matches, so a width of 0 means no green pixel
    // at all. The main camera's mask is left alone here, so it is the canvas's tie to its own
    // camera that keeps it off the screen.
    EXPECT_EQ(Where(*shot, Greenish, Whole(*shot)).width, 0);
}

TEST_F(UiDraw, AWorldCanvasIsHiddenBehindWhatStandsInFrontOfIt) {
    GameObject* sign = GameObject::Create<RectTransform>("Sign");
    auto& rt = static_cast<RectTransform&>(sign->transform());
    rt.SetSizeDelta({400, 400});
    rt.SetPosition({0, 0, 5});
    rt.SetLocalScale({0.01f, 0.01f, 0.01f});
    sign->AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    Fill(*sign, "Face", {0, 0}, {400, 400}, Color::green());
    GameObject* post = CreatePrimitive(PrimitiveType::Cube, "Post");
    post->transform().SetPosition({0, 0, 3});
    // The post stands at z = 3 and the sign at z = 5. The post is half a unit wide against the
    // sign's 400 × 0.01 = 4 units, so the sign shows on both sides of it.
    post->transform().SetLocalScale({0.5f, 10, 0.5f});
    post->GetComponent<MeshRenderer>()->SetSharedMaterial(Unlit(Color::white()));
    MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue());
    auto shot = Frame("world-canvas-depth");
    EXPECT_TRUE(Near(Average(*shot, 160, 120), Color::white())) << "the post in front";
    EXPECT_TRUE(Near(Average(*shot, 160 - 40, 120), Color::green())) << "the sign beside it";
    EXPECT_TRUE(Near(Average(*shot, 5, 5), Color::blue())) << "the sky round the sign";
}

TEST_F(UiDraw, AWorldCanvasShowsOnlyToCamerasThatSeeItsLayer) {
    GameObject* sign = GameObject::Create<RectTransform>("Sign");
    // As with other canvases here, the layer has to be set before Fill, which passes it on to the
    // face.
    sign->SetLayer(9);
    auto& rt = static_cast<RectTransform&>(sign->transform());
    rt.SetSizeDelta({400, 400});
    rt.SetPosition({0, 0, 5});
    rt.SetLocalScale({0.01f, 0.01f, 0.01f});
    sign->AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
    Fill(*sign, "Face", {0, 0}, {400, 400}, Color::green());
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 1}, Color::blue());
    camera.cullingMask = ~(1u << 9);
    EXPECT_TRUE(Near(Average(*Frame("world-canvas-culled"), 160, 120), Color::blue()));
    // Nothing but the mask changes between the two frames, so the sign appearing is due to the
    // mask alone.
    camera.cullingMask = 1u << 9;
    EXPECT_TRUE(Near(Average(*Frame("world-canvas-seen"), 160, 120), Color::green()));
}

TEST_F(UiDraw, AScrollViewShowsNothingOutsideItsViewport) {
    Canvas& canvas = OverlayCanvas();
    Fill(canvas.gameObject(), "Backdrop", {0, 0}, {320, 240}, Color::black());
    GameObject* view = Box(canvas.gameObject(), "Viewport", {60, 60}, {200, 120});
    view->AddComponent<RectMask2D>();
    auto& scroll = view->AddComponent<ScrollRect>();
    // Rows far taller than the view, alternating colours, scrolled to the middle.
    GameObject* content = Box(*view, "Content", {0, 0}, {200, 600});
    auto& contentRect = static_cast<RectTransform&>(content->transform());
    contentRect.SetAnchors({0, 1}, {0, 1});
    // Anchor and pivot at the top left hang the content from the top of the view, and scrolling
    // moves it from there.
    contentRect.SetPivot({0, 1});
    for (int i = 0; i < 20; ++i) {
        // Row 0 is at the top, from 570 to 600, and row 19 at the bottom, from 0 to 30. Each row
        // starts 40 units left of the content and ends 40 right of it, so there is something to
        // cut at the sides as well.
        Fill(*content, "Row " + std::to_string(i), {-40, 600 - 30.0f * static_cast<float>(i + 1)}, {280, 30},
             i % 2 ? Color::green() : Color::red());
    }
    scroll.SetContent(&contentRect);
    scroll.movementType = ScrollRect::MovementType::Clamped;
    // The content is 600 high in a view of 120, which leaves 480 to scroll. Half of that hides 240
    // at the top, or eight rows, so rows 8 to 11 are visible: two red and two green.
    scroll.SetVerticalNormalizedPosition(0.5f);
    auto shot = Frame("scroll-clip");
    const auto coloured = [](Color c) { return c.r > 0.3f || c.g > 0.3f; };
    const Rect drawn = Where(*shot, coloured, Whole(*shot));
    EXPECT_NEAR(drawn.xMin(), 60, 1) << "rows are wider than the view: cut at its sides";
    EXPECT_NEAR(drawn.xMax(), 260, 1);
    EXPECT_NEAR(drawn.yMin(), 60, 1) << "and at its top and bottom";
    EXPECT_NEAR(drawn.yMax(), 180, 1);
    int reds = 0, greens = 0;
    Where(*shot, Reddish, drawn, &reds);
    Where(*shot, Greenish, drawn, &greens);
    // Two rows of 200 by 30 make 12000 pixels of each colour. The bound is far lower and only asks
    // that both colours are well represented.
    EXPECT_GT(reds, 2000);
    EXPECT_GT(greens, 2000);
}

TEST_F(UiDraw, ACanvasGroupAtHalfAlphaBlendsWithWhatIsBehind) {
    Canvas& canvas = OverlayCanvas();
    Fill(canvas.gameObject(), "Behind", {0, 0}, {320, 240}, Color::blue());
    GameObject* group = Box(canvas.gameObject(), "Faded", {80, 60}, {160, 120});
    group->AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Fill(*group, "Red", {0, 0}, {160, 120}, Color::red());
    Fill(*group, "Half Green", {0, 0}, {80, 60}, Color(0, 1, 0, 0.5f));
    auto shot = Frame("group-alpha");
    // The spot at 200, 150 is inside the red area but outside the green square, which ends at x =
    // 160 and y = 120.
    EXPECT_TRUE(Near(Average(*shot, 200, 150), Color(0.5f, 0, 0.5f), 0.05f)) << "red over blue, half each";
    // Its own alpha and the group's multiply: the green square adds a quarter of green.
    const Color c = Average(*shot, 40 + 80, 30 + 60);
    // 0.5 × 0.5 = 0.25. If the group's alpha did not reach the square, green would come out at
    // 0.5.
    EXPECT_NEAR(c.g, 0.25f, 0.05f);
    EXPECT_TRUE(Near(Average(*shot, 10, 10), Color::blue()));
}

TEST_F(UiDraw, ASlicedPanelKeepsItsBorderAsItStretches) {
    // A 12 × 12 sprite: a 3 pixel red frame round a green middle, border 3 on each side.
    auto texture = Texture2D::Create(12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) texture->SetPixel(x, y, x < 3 || y < 3 || x >= 9 || y >= 9 ? Color::red() : Color::green());
    }
    texture->Apply();
    auto sprite = Sprite::Create(texture);
    // The border tells the sliced image which part of the sprite is frame. The remaining 6 by 6
    // pixels in the middle are what stretches.
    sprite->border = {3, 3, 3, 3};
    Canvas& canvas = OverlayCanvas();
    Image& panel = Fill(canvas.gameObject(), "Panel", {20, 20}, {280, 200}, Color::white());
    panel.SetSprite(sprite);
    panel.SetType(Image::Type::Sliced);
    auto shot = Frame("sliced");
    EXPECT_TRUE(Near(Average(*shot, 21, 120, 0), Color::red())) << "the frame stays 3 pixels wide";
    // The panel starts at x = 20, so the frame covers 20 to 23 and 26 is past it. Stretched as a
    // whole, the frame would be 280 / 12 × 3 = 70 pixels wide and this spot would be red.
    EXPECT_TRUE(Near(Average(*shot, 26, 120, 0), Color::green()));
    EXPECT_TRUE(Near(Average(*shot, 160, 218, 0), Color::red()));
    // The top edge is at 220 and the frame reaches down to 217, so 218 is red and 212 is green.
    EXPECT_TRUE(Near(Average(*shot, 160, 212, 0), Color::green()));
}

// One setting of a filled image with the result expected from it. The order of shows has to match
// the sample points listed in the test, because both are read with the same index.
struct FillCase {
    Image::FillMethod method;
    float amount;
    // What the number means depends on the method: 0 and 1 are left and right for Horizontal, 1 is
    // the top for Vertical, and for Radial360 0 is the bottom and 2 the top.
    int origin;
    bool clockwise;
    // Quarters of the image that show (bottom-left, top-left, top-right, bottom-right).
    bool shows[4];
};

// TEST_P needs a fixture that carries its parameter, so these cases have a class of their own
// beside UiDraw.
class UiFill : public qx::test::UiDrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFill, AFilledImageShowsItsAmountFromItsOrigin) {
    const FillCase& c = GetParam();
    Canvas& canvas = OverlayCanvas();
    Image& image = Fill(canvas.gameObject(), "Gauge", {60, 20}, {200, 200}, Color::green());
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(c.method);
    image.SetFillAmount(c.amount);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    auto shot = Frame("filled");
    // The gauge covers x 60 to 260 and y 20 to 220, with its middle at 160, 120. These are the
    // centres of its four quarters, 50 pixels from the lines that divide them.
    const Vector2 quarters[4] = {{110, 70}, {110, 170}, {210, 170}, {210, 70}};
    for (int q = 0; q < 4; ++q) {
        const bool green = Near(Average(*shot, static_cast<int>(quarters[q].x), static_cast<int>(quarters[q].y)), Color::green());
        EXPECT_EQ(green, c.shows[q]) << "quarter " << q;
    }
}

// The amounts are multiples of a quarter, so each sampled quarter is either full or empty. Three
// quarters clockwise from the top, for example, fill top right, bottom right and bottom left, and
// leave only the top left out. An amount of 0 must draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Methods, UiFill,
    ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0.5f, 0, true, {true, true, false, false}},
                      FillCase{Image::FillMethod::Horizontal, 0.5f, 1, true, {false, false, true, true}},
                      FillCase{Image::FillMethod::Vertical, 0.5f, 1, true, {false, true, true, false}},
                      // From the bottom clockwise (on screen: towards the left), a quarter turn.
                      FillCase{Image::FillMethod::Radial360, 0.25f, 0, true, {true, false, false, false}},
                      FillCase{Image::FillMethod::Radial360, 0.25f, 0, false, {false, false, false, true}},
                      FillCase{Image::FillMethod::Radial360, 0.75f, 2, true, {true, false, true, true}},
                      FillCase{Image::FillMethod::Radial360, 0.0f, 0, true, {false, false, false, false}}));

TEST_F(UiDraw, TheCaretOfAFocusedFieldBlinksAfterTheTypedText) {
    Canvas& canvas = OverlayCanvas();
    GameObject* go = Box(canvas.gameObject(), "Field", {40, 100}, {240, 40});
    go->AddComponent<Image>().SetColor(Color::black());
    auto& field = go->AddComponent<InputField>();
    Text& label = Box(*go, "Text", {8, 0}, {224, 40})->AddComponent<Text>();
    label.SetFontSize(20);
    label.SetAlignment(TextAnchor::MiddleLeft);
    label.SetColor(Color::white());
    field.SetTextComponent(&label);
    field.SetContentType(InputField::ContentType::Password);
    field.SetText("secret");
    field.ActivateInputField();
    const auto white = [](Color c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f; };
    // Masked: six asterisks, then the caret right after them, reaching lower than they do.
    const float typed = label.preferredWidth();
    // The field starts at x = 40 and its label 8 further in, so the text begins at 48. The area
    // runs from 4 pixels before the end of the text to 6 after it, low in the line where asterisks
    // leave no ink.
    const Rect belowStars(48 + typed - 4, 104, 10, 8);
    bool seen[2] = {false, false};
    for (int frame = 0; frame < 2; ++frame) {
        auto shot = Frame("caret-" + std::to_string(frame));
        int count = 0;
        const Rect caret = Where(*shot, white, belowStars, &count);
        seen[frame] = count > 0;
        if (count > 0) {
            EXPECT_LT(caret.width, 4) << "a thin bar";
        }
        // The area stops 4 pixels short of the end of the text, so the tall caret does not add to
        // the height measured for the asterisks.
        const Rect stars = Where(*shot, white, Rect(48, 100, typed - 4, 40));
        EXPECT_LT(stars.height, 14) << "asterisks, not letters, sit in the text's place";
        world().Advance(detail::kCaretBlinkSeconds);
    }
    // The phase the blink starts in does not matter, only that the two pictures, one blink
    // interval apart, differ.
    EXPECT_NE(seen[0], seen[1]) << "shown in one half-second, hidden in the next";
}

}  // namespace
