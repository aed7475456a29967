/*
 * Builds the account, upload and giveaway pages in code and wires them to the components that run
 * them. Widgets are made first, their addresses are stored in a view component's fields, and the
 * view's Connect is called once those fields are filled. AddOnlinePages puts the account manager
 * and its view on the canvas, lets the account button and pages fill that view, then adds the
 * upload and gallery pages. Click handlers hold a Ref to their target and test it first, so a
 * click after the target is gone does nothing.
 */
#include "content/menu/online/OnlinePages.h"

#include "content/menu/online/AccountMenu.h"
#include "content/menu/online/FileUploader.h"
#include "content/menu/online/Giveaway.h"
#include "content/menu/online/OnlineWidgets.h"
#include "frame/MenuManager.h"
#include "online/AccountManager.h"
#include "online/GalleryUpload.h"
#include "online/GiveawayCodes.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "save/FileInformation.h"
#include "save/FileMenu.h"
#include "ui/ConfirmationDialog.h"
#include "ui/MessageBox.h"

namespace qx::content::menu {

using namespace qx::platform;
using online::AccountManager;

namespace {

// The cast is unchecked, so the object must have been made with a RectTransform; with a plain
// transform the result would be undefined behaviour.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// ---- Login and Manage ------------------------------------------------------------------------

void AddAccountPages(MenuContext& context, online::AccountMenu& view) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;

    GameObject& login = AddPage(context, "Login");
    GameObject& loginBody = AddPageFrame(context, login, "Log In");
    GameObject& form = ui.AddColumn(loginBody, "Form", m.spacing * 1.2f);
    UiBuilder::SetSize(form, 520, -1);
    form.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    AddMenuLabel(ui, form, "Sign in to share rooms, keep favourites and report entries.", TextRole::Muted);
    view.usernameInput = &AddMenuInput(ui, form, "User Name");
    view.passwordInput = &AddMenuInput(ui, form, "Password", InputField::ContentType::Password);
    GameObject& actions = ui.AddRow(form, "Actions");
    Button& submit = AddMenuButton(ui, actions, "Log In", ButtonRole::Primary);
    view.loginButton = &submit;
    // Bind takes the view by reference and keeps a Ref to it, so this listener does not keep the
    // view alive and falls silent once the view is destroyed.
    Bind(submit, view, [](online::AccountMenu& v) { v.Login(); });
    view.loading = &AddBusy(ui, form);

    // An empty child of two spacings in height sets the sign-up part apart from the log-in part of
    // the same column.
    UiBuilder::SetSize(AddChild(form, "Gap"), -1, m.spacing * 2);
    AddMenuLabel(ui, form, "New here? Choose a name and a password, add your e-mail address and register.", TextRole::Muted);
    // Signing up adds just the e-mail field. The form has one name input and one password input,
    // so Log In and Register share the two fields above.
    view.emailInput = &AddMenuInput(ui, form, "E-mail", InputField::ContentType::EmailAddress);
    GameObject& signUpRow = ui.AddRow(form, "Sign Up");
    Button& signUp = AddMenuButton(ui, signUpRow, "Register", ButtonRole::Secondary);
    view.registerButton = &signUp;
    Bind(signUp, view, [](online::AccountMenu& v) { v.Register(); });

    GameObject& manage = AddPage(context, "Manage");
    GameObject& manageBody = AddPageFrame(context, manage, "Account");
    GameObject& card = ui.AddRow(manageBody, "Card", m.spacing * 2);
    card.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::UpperLeft);
    view.avatar = &AddPicture(card, "Avatar", 128, 128, ui.theme().colors.field);
    GameObject& details = ui.AddColumn(card, "Details", m.spacing);
    UiBuilder::SetSize(details, 520, -1);
    details.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    // The name, e-mail and date labels start empty; the view holds their addresses so that it can
    // fill them in later.
    view.displayText = &ui.AddLabel(details, "", TextRole::Heading);
    view.emailText = &ui.AddLabel(details, "", TextRole::Body);
    GameObject& since = ui.AddRow(details, "Since");
    AddMenuLabel(ui, since, "Member since", TextRole::Muted);
    view.registrationDateText = &ui.AddLabel(since, "", TextRole::Body);
    GameObject& logoutRow = ui.AddRow(details, "Actions");
    Button& logout = AddMenuButton(ui, logoutRow, "Log Out", ButtonRole::Danger);
    // The Ref is copied out of the view now, so view.account must be set before this function
    // runs. Copied while null, it would leave the button without effect, even if the view got its
    // account later.
    Ref<AccountManager> account = view.account;
    logout.onClick.AddListener([account] {
        if (account) account->Logout();
    });
}

// The account button in the main page's top right corner: avatar and name.
void AddAccountButton(MenuContext& context, online::AccountMenu& view) {
    // The first menu is taken as the main page. With no menu there, no button is made and the
    // view's mainUsernameText and mainAvatar stay unset, so code using them has to allow for that.
    if (context.menus.menus.empty() || !context.menus.menus.front()) return;
    const UiBuilder& ui = context.ui;
    GameObject& main = *context.menus.menus.front();
    Button& button = ui.AddButton(main, "", ButtonRole::Secondary);
    button.gameObject().SetName("Account");
    // The offset is half the size plus a margin of 24: -24 - 120 = -144 across and -24 - 28 = -52
    // down. Measured to the button's centre, that leaves 24 free at the right and top edges.
    // Change the size and the 120 and 28 must follow.
    Rt(button.gameObject()).Place({1, 1}, {240, 56}, {-24 - 120, -24 - 28});
    for (Text* text : button.gameObject().GetComponentsInChildren<Text>(true)) {
        RectTransform& rect = Rt(text->gameObject());
        // The caption starts at 64 to clear the avatar, which ends at 12 + 40 = 52, leaving a gap
        // of 12. Should the button hold several texts, the last one found becomes the user name.
        rect.SetOffsetMin({64, 0});
        text->SetAlignment(TextAnchor::MiddleLeft);
        view.mainUsernameText = text;
    }
    GameObject& picture = AddChild(button.gameObject(), "Avatar");
    // Anchored at the middle of the left edge: 12 of margin plus half the width puts the centre at
    // 32, so the picture spans 12 to 52.
    Rt(picture).Place({0, 0.5f}, {40, 40}, {12 + 20, 0});
    Image& avatar = picture.AddComponent<Image>();
    // The picture ignores the pointer, so hits fall to the button's own graphic beneath it.
    avatar.SetRaycastTarget(false);
    view.mainAvatar = &avatar;
    Ref<AccountManager> account = view.account;
    button.onClick.AddListener([account] {
        if (account) account->OpenAccountMenu();
    });
}

// ---- Upload ----------------------------------------------------------------------------------

online::GalleryUpload& AddUploadPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "FileUploader");
    GameObject& body = AddPageFrame(context, page, "Share Room");
    GameObject& columns = ui.AddRow(body, "Columns", m.spacing * 3);
    columns.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::UpperLeft);

    Image& thumbnail = AddPicture(columns, "Thumbnail", 384, 216, ui.theme().colors.field);
    GameObject& form = ui.AddColumn(columns, "Form", m.spacing);
    UiBuilder::SetSize(form, 600, -1);
    form.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    AddMenuLabel(ui, form, "Title", TextRole::Muted);
    InputField& title = AddMenuInput(ui, form, "Title");
    AddMenuLabel(ui, form, "Description (optional)", TextRole::Muted);
    InputField& description = AddTextArea(ui, form, "Description", 120);
    Toggle& agree = AddMenuToggle(ui, form, "I agree that everyone may see and download this room, and that it holds nothing offensive.");
    Button& send = AddMenuButton(ui, form, "Upload", ButtonRole::Primary);
    GameObject& busy = AddBusy(ui, form);

    // Both components sit on the page object: GalleryUpload is what the caller gets back,
    // FileUploader is the view that holds the widgets and points to it.
    auto& upload = page.AddComponent<online::GalleryUpload>();
    auto& view = page.AddComponent<online::FileUploader>();
    view.thumbnail = &thumbnail;
    // One texture is made and shared, so the picture the page falls back on is the same one the
    // upload falls back on.
    view.defaultThumbnail = MakeDefaultThumbnail(ui.theme().colors);
    upload.defaultThumbnail = view.defaultThumbnail;
    view.titleInput = &title;
    view.descriptionInput = &description;
    view.agree = &agree;
    view.messageBox = context.messageBox;
    view.menuManager = &context.menus;
    view.loading = &busy;
    view.upload = &upload;
    Bind(send, view, [](online::FileUploader& v) { v.Upload(); });
    // Comes after the last field is set; a field added to the view belongs above this line.
    view.Connect();
    return upload;
}

}  // namespace

// The order matters. The account must be in the view before AddAccountButton and AddAccountPages,
// since both copy it into their click handlers, and Connect follows them because they fill the
// view's widget fields.
void AddOnlinePages(MenuContext& context, save_management::FileMenu& files) {
    auto& account = context.canvas.AddComponent<AccountManager>();
    account.defaultAvatar = MakeDefaultAvatar(context.ui.theme().colors);
    auto& view = context.canvas.AddComponent<online::AccountMenu>();
    view.account = &account;
    view.messageBox = context.messageBox;
    view.menuManager = &context.menus;
    AddAccountButton(context, view);
    AddAccountPages(context, view);
    view.Connect();
    online::GalleryUpload& upload = AddUploadPage(context);
    // Without a file information panel the upload page is still built, but nothing here links the
    // slot list to it.
    if (files.fileInformation) files.fileInformation->uploader = &upload;
    AddGalleryPage(context);
}

Button& AddGiveawayPanel(const UiBuilder& ui, GameObject& root, GameObject& buttons) {
    Button& open = AddMenuButton(ui, buttons, "Giveaway Code", ButtonRole::Secondary);
    GameObject& overlay = AddChild(root, "Giveaway");
    GameObject& column = AddOverlay(ui, overlay, {560, 320});
    AddMenuLabel(ui, column, "Giveaway Code", TextRole::Heading);

    GameObject& home = ui.AddColumn(column, "Home", ui.theme().metrics.spacing);
    home.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    AddMenuLabel(ui, home, "Type a code to receive its reward.", TextRole::Muted);
    InputField& code = AddMenuInput(ui, home, "Code");
    GameObject& actions = ui.AddRow(home, "Actions");
    Button& cancel = AddMenuButton(ui, actions, "Cancel", ButtonRole::Secondary);
    Button& claim = AddMenuButton(ui, actions, "Claim", ButtonRole::Primary);

    GameObject& thanks = ui.AddColumn(column, "Thank You", ui.theme().metrics.spacing);
    thanks.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    Text& info = AddMenuLabel(ui, thanks, "Thank you! If the code was valid, its reward has been added.", TextRole::Body);
    UiBuilder::SetSize(info.gameObject(), -1, 60);
    Button& done = AddMenuButton(ui, thanks, "OK", ButtonRole::Primary);
    // Home and Thank You share the column, so one of them has to be hidden; the panel starts with
    // the code entry showing.
    thanks.SetActive(false);

    auto& codes = overlay.AddComponent<online::GiveawayCodes>();
    auto& page = overlay.AddComponent<online::Giveaway>();
    page.home = &home;
    page.thankYou = &thanks;
    page.infoText = &info;
    page.codeInput = &code;
    page.claimButton = &claim;
    page.codes = &codes;
    // Runs after the fields are set and while the overlay is still active; the overlay is hidden
    // at the very end, when the whole tree is in place.
    page.Connect();
    Bind(claim, page, [](online::Giveaway& g) { g.Claim(); });
    // The handlers below each carry a copy of this Ref, as they outlive the local references, and
    // test it in case the panel has been destroyed with its room.
    Ref<GameObject> panel(&overlay);
    auto hide = [panel] {
        if (panel) panel->SetActive(false);
    };
    cancel.onClick.AddListener(hide);
    done.onClick.AddListener(hide);
    open.onClick.AddListener([panel] {
        if (panel) panel->SetActive(true);
    });
    overlay.SetActive(false);
    return open;
}

}  // namespace qx::content::menu
