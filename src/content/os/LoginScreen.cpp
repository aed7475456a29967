/*
 * Builds two full-screen layers under the given root and leaves handles to their parts in the
 * OperatingSystem component. The start-up layer is active from the beginning, while the log-in
 * layer waits inactive with a CanvasGroup for the desktop screen's animator to fade. Both show a
 * wheel from AddSpinner, which turns by an animator of its own. The password panel has another
 * animator, kept in os.passwordAnimator, whose "Wrong" trigger plays the shake from
 * AddWrongAnimation. Both builders must run before the desktop screen sets up its animations,
 * which use os.startup and os.user.
 */
#include <cmath>

#include "component/software/os/OperatingSystem.h"
#include "content/os/DesktopParts.h"
#include "content/os/DesktopPictures.h"
#include "content/os/SystemScreens.h"
#include "content/ui/UiBuilder.h"
#include "frame/LocalizationText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The start-up screen (the system's name and a turning wheel while the drives load) and the
// log-in screen (the user's picture and name, then either a short wait or the password field).

namespace qx::content::desktop_screen {

using namespace qx::platform;
using component::software::os::OperatingSystem;
using namespace system_screen;

namespace {

// Unchecked cast: the object must carry a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// The same values as the root's backdrop in BuildDesktopScreen; change both together to keep them
// alike.
constexpr Color kStartupBackground{0.06f, 0.09f, 0.16f, 1};
constexpr int kSpinnerDots = 8;

// A ring of dots fading round, turning for as long as it shows.
GameObject& AddSpinner(GameObject& parent, float size, Color color) {
    GameObject& spinner = Child(parent, "Spinner");
    auto& element = spinner.AddComponent<LayoutElement>();
    element.SetPreferredWidth(size);
    element.SetPreferredHeight(size);
    Rt(spinner).SetSizeDelta({size, size});
    // The wheel is a separate child so that the turning leaves alone the outer object, which the
    // parent column lays out.
    GameObject& wheel = Child(spinner, "Wheel");
    Rt(wheel).Stretch();
    // The ring's radius is (size - dot) / 2, which keeps the dots inside the square: a size of 44
    // gives dots of 8.8 and a radius of 17.6, and 17.6 + 4.4 is exactly half of 44.
    const float dot = size * 0.2f;
    for (int i = 0; i < kSpinnerDots; ++i) {
        // Sine for x and cosine for y start the ring at the top and go clockwise: dot 2 of 8 is at
        // 90 degrees, on the right.
        const float angle = 6.2831853f * static_cast<float>(i) / kSpinnerDots;
        GameObject& d = Child(wheel, "Dot");
        Rt(d).Place({0.5f, 0.5f}, {dot, dot}, {std::sin(angle) * (size - dot) * 0.5f, std::cos(angle) * (size - dot) * 0.5f});
        Image& image = d.AddComponent<Image>();
        image.SetSprite(UiSprites::Circle());
        image.SetRaycastTarget(false);
        // Opacity climbs from 0.2 at the first dot to 0.2 + 0.8 * 7 / 8 = 0.9 at the last, so the
        // brightest stands next to the faintest.
        image.SetColor(Color(color.r, color.g, color.b, 0.2f + 0.8f * static_cast<float>(i) / kSpinnerDots));
    }
    auto& animator = spinner.AddComponent<Animator>();
    animator.unscaledTime = false;
    Animator::State& spin = animator.AddState("Spin");
    Animator::Motion turn;
    turn.target = &wheel.transform();
    turn.property = Animator::Property::LocalEulerAngles;
    turn.from = Vector3(0, 0, 0);
    turn.to = Vector3(0, 0, 360);
    turn.duration = 1.2f;
    turn.ease = Animator::Ease::Linear;
    spin.motions.push_back(turn);
    // Restarts the state each time its 1.2 s are over. The wheel looks the same at 0 and 360
    // degrees and turns at an even speed, so the loop shows no seam.
    animator.AddTransition("Spin", "Spin").AfterExitTime();
    return spinner;
}

Text& WhiteLabel(const UiBuilder& ui, GameObject& parent, const std::string& text, TextRole role, float alpha = 1) {
    Text& label = ui.AddLabel(parent, text, role);
    label.SetColor(Color(1, 1, 1, alpha));
    label.SetAlignment(TextAnchor::MiddleCenter);
    return label;
}

// A shake from side to side, with the hint shown for a moment.
void AddWrongAnimation(Animator& animator, Transform& field, GameObject& hint) {
    animator.unscaledTime = false;
    animator.AddState("Idle").Hide(&hint);
    Animator::State& wrong = animator.AddState("Wrong");
    wrong.Show(&hint);
    // Positions, not distances: each motion starts where the one before ended, 0 to -14, then -14
    // to 12, and so on. The last target is 0, which brings the field back to rest after 6 * 0.05 =
    // 0.3 s.
    const float steps[] = {-14, 12, -9, 6, -3, 0};
    float from = 0, at = 0;
    for (float to : steps) {
        Animator::Motion m;
        m.target = &field;
        m.property = Animator::Property::AnchoredPosition;
        m.from = Vector3(from, 0, 0);
        m.to = Vector3(to, 0, 0);
        m.duration = 0.05f;
        m.delay = at;
        m.ease = Animator::Ease::Linear;
        wrong.motions.push_back(m);
        from = to;
        at += m.duration;
    }
    // The hint outlasts the shake, staying until 1.6 s into the state.
    wrong.Hide(&hint, 1.6f);
    animator.AddTransition("*", "Wrong").When("Wrong");
    // Another wrong password while the hint still shows starts the shake again.
    animator.AddTransition("Wrong", "Wrong").When("Wrong");
    animator.AddTransition("Wrong", "Idle").AfterExitTime();
}

}  // namespace

// Left active, so it covers the desktop until the "Desktop" state hides it.
void BuildStartup(GameObject& root, OperatingSystem& os) {
    const UiBuilder ui(UiStyle::Desktop);
    GameObject& startup = Child(root, "Startup");
    Rt(startup).Stretch();
    Backdrop(startup, kStartupBackground);
    GameObject& column = ui.AddColumn(startup, "Logo", 18);
    UiBuilder::FitToContent(column);
    column.GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    Rt(column).Place({0.5f, 0.55f}, {400, 300});
    Text& name = WhiteLabel(ui, column, "QXOS", TextRole::Title);
    name.SetFontSize(72);
    WhiteLabel(ui, column, "QXOS 1.1", TextRole::Small, 0.7f);
    GameObject& gap = Child(column, "Gap");
    // The column's spacing of 18 applies on both sides of the gap, so the wheel sits 18 + 24 + 18
    // = 60 below the version line.
    gap.AddComponent<LayoutElement>().SetPreferredHeight(24);
    AddSpinner(column, 44, Color::white());
    Translated(WhiteLabel(ui, column, "Starting up...", TextRole::Small, 0.7f));
    os.startup = &startup;
}

// The wheel is left active and the password panel inactive, so the layer first shows the wait. The
// component has handles to both and can swap them.
void BuildLogin(GameObject& root, OperatingSystem& os) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    GameObject& user = Child(root, "Log In");
    Rt(user).Stretch();
    user.AddComponent<CanvasGroup>();
    GameObject& backdrop = Child(user, "Background");
    Rt(backdrop).Stretch();
    Image& picture = backdrop.AddComponent<Image>();
    picture.SetTexture(DesktopPictures::StartingBackground());
    Image& shade = Child(user, "Shade").AddComponent<Image>();
    Rt(shade.gameObject()).Stretch();
    // Darkens the picture by about a third so that the white labels stand out.
    shade.SetColor(Color(0, 0, 0, 0.35f));

    GameObject& column = ui.AddColumn(user, "User", 14);
    UiBuilder::FitToContent(column);
    column.GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    Rt(column).Place({0.5f, 0.55f}, {420, 360});

    GameObject& frame = Child(column, "Picture");
    UiBuilder::SetSize(frame, 152, 152);
    Image& ring = frame.AddComponent<Image>();
    ring.SetSprite(UiSprites::Circle());
    ring.SetColor(Color(1, 1, 1, 0.85f));
    ring.SetRaycastTarget(false);
    ring.SetPreserveAspect(true);
    GameObject& face = Child(frame, "Face");
    // An inset of 6 on every side leaves 140 of the 152 for the picture, and the ring shows as a
    // rim around it.
    Rt(face).Stretch(6);
    Image& userPicture = face.AddComponent<Image>();
    userPicture.SetPreserveAspect(true);
    userPicture.SetRaycastTarget(false);
    userPicture.SetTexture(DesktopPictures::DefaultUserPicture());
    os.userPicture = &userPicture;
    os.defaultUserPicture = DesktopPictures::DefaultUserPicture();

    Text& name = WhiteLabel(ui, column, "User", TextRole::Heading);
    // Shows a user name that contains markup tags as it was typed instead of formatting it.
    name.SetSupportRichText(false);
    os.userText = &name;

    // While the desktop gets ready.
    GameObject& loading = AddSpinner(column, 36, Color::white());
    os.loading = &loading;

    // The boot drive is locked: its password, and "Log In".
    GameObject& password = ui.AddColumn(column, "Password", 8);
    password.GetComponent<VerticalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    // The shake sets the row's anchored position outright, so the row must rest at zero. This
    // holder takes the place in the column's layout, and the row inside it is free to move.
    GameObject& shaker = Child(password, "Field");
    UiBuilder::SetSize(shaker, 360, m.fieldHeight);
    GameObject& row = ui.AddRow(shaker, "Row", 8);
    Rt(row).Stretch();
    InputField& field = ui.AddInputField(row, "Password", InputField::ContentType::Password);
    // The cast relies on AddInputField making its placeholder a Text.
    Translated(*static_cast<Text*>(field.placeholder()));
    Ref<OperatingSystem> self(&os);
    // The submitted string is ignored: submitting and the button both call Login(), and the
    // component has the field itself through os.passwordInput.
    field.onSubmit.AddListener([self](const std::string&) {
        if (self) self->Login();
    });
    os.passwordInput = &field;
    Button& login = Translated(ui.AddButton(row, "Log In", ButtonRole::Primary));
    // The minimum width stops the row from squeezing the button below 110 in favour of the field.
    UiBuilder::SetSize(login.gameObject(), 110, -1).SetMinWidth(110);
    login.onClick.AddListener([self] {
        if (self) self->Login();
    });
    Text& hint = Translated(WhiteLabel(ui, password, "Wrong password", TextRole::Small));
    hint.SetColor(Color(1, 0.75f, 0.75f, 1));
    hint.gameObject().SetActive(false);
    auto& shake = password.AddComponent<Animator>();
    AddWrongAnimation(shake, row.transform(), hint.gameObject());
    os.passwordAnimator = &shake;
    password.SetActive(false);
    os.password = &password;

    user.SetActive(false);
    os.user = &user;
}

}  // namespace qx::content::desktop_screen
