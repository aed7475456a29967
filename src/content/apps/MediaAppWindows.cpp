/*
 * Builds the windows of four apps: a paddle game, the user settings, a video player and a camera.
 * Each builder follows one pattern: add the component to the window's root, create widgets under
 * the content object, and store their addresses in the component's fields. Where there are buttons
 * or fields, their listeners reach the component through a Ref that is tested before use. The
 * video and camera windows share Screen and ButtonBar, while RegisterMediaAppWindows ties every
 * builder to its key.
 */
#include "component/software/CameraApp.h"
#include "component/software/Personalization.h"
#include "component/software/Pong.h"
#include "component/software/Video.h"
#include "content/apps/AppWindows.h"
#include "content/apps/DeviceAppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/os/DesktopPictures.h"
#include "content/sound/SoundLibrary.h"
#include "content/ui/UiBuilder.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::CameraApp;
using component::software::Personalization;
using component::software::Pong;
using component::software::Video;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr Color kFieldColor{0.06f, 0.07f, 0.09f, 1};
constexpr Color kScreenColor{0.1f, 0.1f, 0.12f, 1};

// Unchecked cast: use it only on objects that carry a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Makes the object stack its children at full width. Height is not forced, so each child must
// bring a size or a flexible share, or it may collapse.
void FillColumn(GameObject& body, float spacing) {
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);
}

// Adds a plain coloured rectangle centred at an offset from the anchor. It ignores the pointer, so
// the object beneath still receives it.
Image& Block(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 at, Color color) {
    GameObject& go = Child(parent, name);
    Rt(go).Place(anchor, size, at);
    Image& image = go.AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// --- Pong --------------------------------------------------------------------------------------

component::software::App& BuildPong(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    auto& pong = parts.root->AddComponent<Pong>();
    pong.ballSpeed = 320;
    pong.paddleSpeed = 240;
    pong.hitPaddleSound = SoundLibrary::Get("Click");
    pong.hitWallSound = SoundLibrary::Get("Beep");
    pong.gameOverSound = SoundLibrary::Get("ErrorBuzz");

    GameObject& field = Child(*parts.content, "Field");
    Rt(field).Stretch();
    // The field takes the pointer, so the player's paddle follows it anywhere over the table.
    field.AddComponent<Image>().SetColor(kFieldColor);
    // Clips the children to the field, so a ball or paddle that crosses the edge is not drawn over
    // the rest of the window.
    field.AddComponent<RectMask2D>();
    pong.field = &Rt(field);

    // Block can only give a fixed size, so the net is placed first and stretched afterwards. With
    // its anchors at the bottom and top, a height delta of 0 means the full height of the field,
    // while the shared horizontal anchor keeps the width at 4: in a field 400 high the net is 4 by
    // 400.
    RectTransform& net = Rt(Block(field, "Net", {0.5f, 0.5f}, {4, 0}, {0, 0}, Color(1, 1, 1, 0.15f)).gameObject());
    net.SetAnchors({0.5f, 0}, {0.5f, 1});
    net.SetSizeDelta({4, 0});
    // The paddles stand 300 to either side of the centre. Their outer edges lie at 300 + 7 = 307,
    // so the field must be at least 614 wide to show both in full at the start.
    const Vector2 paddle{14, 80};
    pong.paddleLeft = &Rt(Block(field, "Paddle Left", {0.5f, 0.5f}, paddle, {-300, 0}, Color::white()).gameObject());
    pong.paddleRight = &Rt(Block(field, "Paddle Right", {0.5f, 0.5f}, paddle, {300, 0}, Color::white()).gameObject());
    pong.ball = &Rt(Block(field, "Ball", {0.5f, 0.5f}, {14, 14}, {0, 0}, ui.theme().colors.accent).gameObject());

    const UiMetrics& m = ui.theme().metrics;
    // The scores mirror each other about the net. Each is 120 wide with its centre 80 from the
    // middle, so the left one covers -140 to -20 and the right one 20 to 140, clear of the line
    // between them. The same test of side then picks the component field that receives the label.
    for (int side = 0; side < 2; ++side) {
        GameObject& score = Child(field, side == 0 ? "Score Left" : "Score Right");
        Rt(score).Place({0.5f, 1}, {120, 60}, {side == 0 ? -80.0f : 80.0f, -40});
        Text& text = score.AddComponent<Text>();
        text.SetFontSize(m.titleSize);
        text.SetAlignment(TextAnchor::MiddleCenter);
        text.SetColor(Color(1, 1, 1, 0.8f));
        text.SetRaycastTarget(false);
        text.SetText("0");
        (side == 0 ? pong.scoreLeftText : pong.scoreRightText) = &text;
    }
    return pong;
}

// --- Personalization ---------------------------------------------------------------------------

GameObject& SettingRow(const UiBuilder& ui, GameObject& parent, const std::string& label) {
    GameObject& row = ui.AddRow(parent, label);
    UiBuilder::SetSize(row, -1, ui.theme().metrics.fieldHeight);
    row.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    Text& name = Translated(ui.AddLabel(row, label, TextRole::Body));
    UiBuilder::SetSize(name.gameObject(), 140, -1);
    return row;
}

InputField& EditField(const UiBuilder& ui, GameObject& row, InputField::ContentType type) {
    InputField& field = ui.AddInputField(row, "", type);
    // The limit applies to the user name and the password alike, since both are made here.
    field.SetCharacterLimit(32);
    // Typed tags stay visible as characters instead of formatting the text.
    if (Text* typed = field.textComponent()) typed->SetSupportRichText(false);
    // The field takes the width left between the fixed label and the button added after it.
    UiBuilder::SetFlexible(field.gameObject(), 1, 0);
    return field;
}

component::software::App& BuildPersonalization(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& app = parts.root->AddComponent<Personalization>();
    Ref<Personalization> self(&app);
    GameObject& body = *parts.content;
    FillColumn(body, m.spacing * 1.5f);

    GameObject& user = ui.AddRow(body, "User");
    UiBuilder::SetSize(user, -1, 100);
    user.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    GameObject& picture = Child(user, "Picture");
    UiBuilder::SetSize(picture, 96, 96);
    Image& image = picture.AddComponent<Image>();
    image.SetRaycastTarget(false);
    app.userPicture = &image;
    Button& edit = ui.AddButton(user, "Edit", ButtonRole::Secondary);
    // This caption does not go through Translated, unlike the other buttons here. The component
    // gets the label itself and can set its wording; passing true finds the label even if it is
    // inactive.
    app.editPictureText = edit.gameObject().GetComponentInChildren<Text>(true);
    edit.onClick.AddListener([self] {
        if (self) self->EditPicture();
    });

    GameObject& nameRow = SettingRow(ui, body, "User name");
    InputField& name = EditField(ui, nameRow, InputField::ContentType::Standard);
    // A name reaches the component by two routes: finishing an edit passes the text, while the
    // Change button calls EditUserName without it. The password row is wired the same way.
    name.onEndEdit.AddListener([self](const std::string& text) {
        if (self) self->OnEndEditUserName(text);
    });
    Translated(ui.AddButton(nameRow, "Change", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->EditUserName();
    });
    app.userNameInput = &name;

    GameObject& passwordRow = SettingRow(ui, body, "Password");
    // The Password content type masks the typed characters on screen; the listener still receives
    // the real text.
    InputField& password = EditField(ui, passwordRow, InputField::ContentType::Password);
    password.onEndEdit.AddListener([self](const std::string& text) {
        if (self) self->OnEndEditPassword(text);
    });
    Translated(ui.AddButton(passwordRow, "Change", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->EditPassword();
    });
    app.passwordInput = &password;

    Translated(ui.AddLabel(body, "Background", TextRole::Body));
    GameObject& backgrounds = ui.AddRow(body, "Backgrounds");
    UiBuilder::SetSize(backgrounds, -1, 84);
    backgrounds.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    // One clickable thumbnail for each picture. The position in this list is the number given to
    // ChangeBackground, so the third picture sends 2, and reordering the list changes what a
    // number means. An empty list simply leaves the row with the Custom button.
    const auto& pictures = DesktopPictures::Backgrounds();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        GameObject& thumb = Child(backgrounds, "Background " + std::to_string(i));
        UiBuilder::SetSize(thumb, 104, 78);
        Image& shown = thumb.AddComponent<Image>();
        shown.SetTexture(pictures[i]);
        auto& button = thumb.AddComponent<Button>();
        button.SetTargetGraphic(&shown);
        // The listener runs long after the loop has ended, so it keeps its own copy of the index,
        // already converted to the 32-bit type.
        const auto index = static_cast<std::int32_t>(i);
        button.onClick.AddListener([self, index] {
            if (self) self->ChangeBackground(index);
        });
    }
    Translated(ui.AddButton(backgrounds, "Custom", ButtonRole::Secondary)).onClick.AddListener([self] {
        if (self) self->CustomBackground();
    });
    return app;
}

// --- Video and camera --------------------------------------------------------------------------

// A dark screen filling the window with the picture in the middle, and a bar of buttons below.
GameObject& Screen(const UiBuilder& ui, GameObject& body, Image*& picture) {
    GameObject& screen = Child(body, "Screen");
    UiBuilder::SetFlexible(screen, 1, 1);
    Image& back = screen.AddComponent<Image>();
    back.SetSprite(UiSprites::RoundedRect(ui.theme().metrics.smallRadius));
    // Slicing keeps the rounded corners at their own size while the middle stretches with the
    // window.
    back.SetType(Image::Type::Sliced);
    back.SetColor(kScreenColor);
    GameObject& view = Child(screen, "Picture");
    Rt(view).Stretch(4);
    picture = &view.AddComponent<Image>();
    // Alpha 0 keeps the empty image from covering the dark screen with a plain block. Whoever
    // supplies a picture must also set a visible colour.
    picture->SetColor(Color(0, 0, 0, 0));
    picture->SetRaycastTarget(false);
    return screen;
}

GameObject& ButtonBar(const UiBuilder& ui, GameObject& body) {
    GameObject& bar = ui.AddRow(body, "Buttons");
    UiBuilder::SetSize(bar, -1, ui.theme().metrics.buttonHeight);
    bar.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    return bar;
}

component::software::App& BuildVideo(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& video = parts.root->AddComponent<Video>();
    Ref<Video> self(&video);
    GameObject& body = *parts.content;
    FillColumn(body, m.spacing);
    Image* picture = nullptr;
    GameObject& screen = Screen(ui, body, picture);
    video.output = picture;

    // The warning is a child of the screen created after the picture, so it is drawn on top of it.
    // It floats at a fixed size in the centre and takes no room from the column.
    GameObject& warning = ui.AddPanel(screen, "Warning", true);
    Rt(warning).Place({0.5f, 0.5f}, {420, 120});
    auto& column = warning.AddComponent<VerticalLayoutGroup>();
    column.SetPadding(RectOffset{m.padding, m.padding, m.padding, m.padding});
    column.SetSpacing(m.spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);
    Text& title = Translated(ui.AddLabel(warning, "Unable to play the video", TextRole::Heading));
    title.SetColor(ui.theme().colors.danger);
    // Starts empty and untranslated, unlike the fixed heading above it, because its text is
    // supplied while the app runs.
    video.infoText = &ui.AddLabel(warning, "", TextRole::Small);
    // The panel starts hidden. The component holds the panel's object, so one switch shows or
    // hides the heading and the detail together.
    warning.SetActive(false);
    video.warning = &warning;

    GameObject& bar = ButtonBar(ui, body);
    Translated(ui.AddButton(bar, "Open video", ButtonRole::Primary)).onClick.AddListener([self] {
        if (self) self->GetVideo();
    });
    return video;
}

component::software::App& BuildCamera(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& camera = parts.root->AddComponent<CameraApp>();
    Ref<CameraApp> self(&camera);
    GameObject& body = *parts.content;
    FillColumn(body, m.spacing);
    Image* picture = nullptr;
    Screen(ui, body, picture);
    // The snapshot's shape; a video's picture instead fills the window, which takes the video's shape.
    picture->SetPreserveAspect(true);
    camera.display = picture;

    GameObject& bar = ButtonBar(ui, body);
    Button& pick = Translated(ui.AddButton(bar, "Choose camera", ButtonRole::Primary));
    pick.onClick.AddListener([self] {
        if (self) self->PickCamera();
    });
    Button& take = Translated(ui.AddButton(bar, "Take picture", ButtonRole::Primary));
    take.onClick.AddListener([self] {
        if (self) self->TakePicture();
    });
    // Only the choice of a camera is offered at first. The component receives both buttons, which
    // lets it show this one later.
    take.gameObject().SetActive(false);
    camera.pickCamera = &pick;
    camera.takePicture = &take;
    return camera;
}

}  // namespace

// Connects the keys to the builders. A key must match the name the app is looked up by, and
// nothing is built until a builder is called.
void RegisterMediaAppWindows() {
    AppWindows::RegisterBuilder("Pong", BuildPong);
    AppWindows::RegisterBuilder("Personalization", BuildPersonalization);
    AppWindows::RegisterBuilder("Video", BuildVideo);
    AppWindows::RegisterBuilder("CameraApp", BuildCamera);
}

}  // namespace qx::content
