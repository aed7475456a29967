#include "content/menu/online/OnlinePages.h"

#include "content/menu/online/AccountMenu.h"
#include "content/menu/online/FileUploader.h"
#include "content/menu/online/Gallery.h"
#include "content/menu/online/GalleryFileDetails.h"
#include "content/menu/online/Giveaway.h"
#include "frame/MenuManager.h"
#include "online/AccountManager.h"
#include "online/GalleryEntry.h"
#include "online/GalleryList.h"
#include "online/GalleryReport.h"
#include "online/GalleryUpload.h"
#include "online/GiveawayCodes.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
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

RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

template <class T, class F>
void Bind(Button& button, T& target, F action) {
    Ref<T> ref(&target);
    button.onClick.AddListener([ref, action] {
        if (ref) action(*ref);
    });
}

// A picture of its own for whoever has none: a round head and shoulders on the field colour.
std::shared_ptr<Texture2D> MakeDefaultAvatar(const UiPalette& c) {
    constexpr int kSide = 64;
    auto texture = Texture2D::Create(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = static_cast<float>(x) - 31.5f;
            const float head = dx * dx + (static_cast<float>(y) - 40.0f) * (static_cast<float>(y) - 40.0f);
            const float body = dx * dx / 1.6f + (static_cast<float>(y) - 4.0f) * (static_cast<float>(y) - 4.0f);
            texture->SetPixel(x, y, head < 130 || body < 420 ? c.textMuted : c.field);
        }
    }
    texture->Apply();
    return texture;
}

// Sent and shown for a save without a picture: the theme's accent fading into its panel colour.
std::shared_ptr<Texture2D> MakeDefaultThumbnail(const UiPalette& c) {
    constexpr int kWidth = 256, kHeight = 144;
    auto texture = Texture2D::Create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float t = static_cast<float>(y) / (kHeight - 1);
        const Color row = Color::Lerp(c.panel, c.accent, t * 0.6f);
        for (int x = 0; x < kWidth; ++x) texture->SetPixel(x, y, row);
    }
    texture->Apply();
    return texture;
}

// The favourite heart, white so the image's colour paints it.
std::shared_ptr<Sprite> HeartSprite() {
    static std::shared_ptr<Sprite> sprite = [] {
        constexpr int kSide = 48;
        auto texture = Texture2D::Create(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The classic implicit heart curve, (x² + y² − 1)³ − x²y³ ≤ 0, upright.
                const float px = (static_cast<float>(x) - 23.5f) / 18.0f;
                const float py = (static_cast<float>(y) - 21.0f) / 18.0f;
                const float a = px * px + py * py - 1.0f;
                const bool inside = a * a * a - px * px * py * py * py <= 0;
                texture->SetPixel(x, y, inside ? Color::white() : Color{1, 1, 1, 0});
            }
        }
        texture->Apply();
        return Sprite::Create(texture);
    }();
    return sprite;
}

Image& AddPicture(GameObject& parent, const std::string& name, float width, float height, Color placeholder) {
    GameObject& go = AddChild(parent, name);
    UiBuilder::SetSize(go, width, height);
    Image& image = go.AddComponent<Image>();
    image.SetColor(placeholder);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

InputField& AddMenuInput(const UiBuilder& ui, GameObject& parent, const std::string& placeholder,
                         InputField::ContentType type = InputField::ContentType::Standard) {
    InputField& field = ui.AddInputField(parent, placeholder, type);
    if (auto* hint = dynamic_cast<Text*>(field.placeholder())) Localized(*hint);
    return field;
}

// A button of a fixed width, narrower than the theme's smallest where a row is tight.
void Narrow(Button& button, float width) {
    auto* e = button.GetComponent<LayoutElement>();
    e->SetMinWidth(width);
    e->SetPreferredWidth(width);
}

// A field of several lines, written from its top left corner.
InputField& AddTextArea(const UiBuilder& ui, GameObject& parent, const std::string& placeholder, float height) {
    InputField& field = AddMenuInput(ui, parent, placeholder);
    field.SetLineType(InputField::LineType::MultiLineNewline);
    UiBuilder::SetSize(field.gameObject(), -1, height);
    if (Text* text = field.textComponent()) text->SetAlignment(TextAnchor::UpperLeft);
    if (auto* hint = dynamic_cast<Text*>(field.placeholder())) hint->SetAlignment(TextAnchor::UpperLeft);
    return field;
}

// A bar under a button that marks it as the one chosen (the gallery's list and order).
GameObject& AddMark(const UiBuilder& ui, Button& button) {
    GameObject& mark = AddChild(button.gameObject(), "Chosen");
    RectTransform& rect = Rt(mark);
    rect.SetAnchors({0.2f, 0}, {0.8f, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetOffsetMin({0, 4});
    rect.SetOffsetMax({0, 7});
    Image& image = mark.AddComponent<Image>();
    image.SetSprite(UiSprites::RoundedRect(1.5f));
    image.SetType(Image::Type::Sliced);
    image.SetColor(ui.theme().colors.accent);
    image.SetRaycastTarget(false);
    IgnoreLayout(mark);
    mark.SetActive(false);
    return mark;
}

// A busy line that shows while a request runs.
GameObject& AddBusy(const UiBuilder& ui, GameObject& parent) {
    Text& text = AddMenuLabel(ui, parent, "Please wait...", TextRole::Muted);
    text.gameObject().SetName("Loading");
    text.gameObject().SetActive(false);
    return text.gameObject();
}

// A modal frame over the whole page; returns its padded column.
GameObject& AddOverlay(const UiBuilder& ui, GameObject& root, Vector2 size) {
    Rt(root).Stretch();
    Image& scrim = root.AddComponent<Image>();
    scrim.SetColor(ui.theme().colors.scrim);
    GameObject& panel = ui.AddPanel(root, "Panel", true);
    Rt(panel).Place({0.5f, 0.5f}, size);
    GameObject& column = ui.AddColumn(panel, "Column", ui.theme().metrics.spacing, ui.theme().metrics.padding * 1.5f);
    Rt(column).Stretch();
    column.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    return column;
}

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
    Bind(submit, view, [](online::AccountMenu& v) { v.Login(); });
    view.loading = &AddBusy(ui, form);

    UiBuilder::SetSize(AddChild(form, "Gap"), -1, m.spacing * 2);
    AddMenuLabel(ui, form, "New here? Choose a name and a password, add your e-mail address and register.", TextRole::Muted);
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
    view.displayText = &ui.AddLabel(details, "", TextRole::Heading);
    view.emailText = &ui.AddLabel(details, "", TextRole::Body);
    GameObject& since = ui.AddRow(details, "Since");
    AddMenuLabel(ui, since, "Member since", TextRole::Muted);
    view.registrationDateText = &ui.AddLabel(since, "", TextRole::Body);
    GameObject& logoutRow = ui.AddRow(details, "Actions");
    Button& logout = AddMenuButton(ui, logoutRow, "Log Out", ButtonRole::Danger);
    Ref<AccountManager> account = view.account;
    logout.onClick.AddListener([account] {
        if (account) account->Logout();
    });
}

// The account button in the main page's top right corner: avatar and name.
void AddAccountButton(MenuContext& context, online::AccountMenu& view) {
    if (context.menus.menus.empty() || !context.menus.menus.front()) return;
    const UiBuilder& ui = context.ui;
    GameObject& main = *context.menus.menus.front();
    Button& button = ui.AddButton(main, "", ButtonRole::Secondary);
    button.gameObject().SetName("Account");
    Rt(button.gameObject()).Place({1, 1}, {240, 56}, {-24 - 120, -24 - 28});
    for (Text* text : button.gameObject().GetComponentsInChildren<Text>(true)) {
        RectTransform& rect = Rt(text->gameObject());
        rect.SetOffsetMin({64, 0});
        text->SetAlignment(TextAnchor::MiddleLeft);
        view.mainUsernameText = text;
    }
    GameObject& picture = AddChild(button.gameObject(), "Avatar");
    Rt(picture).Place({0, 0.5f}, {40, 40}, {12 + 20, 0});
    Image& avatar = picture.AddComponent<Image>();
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

    auto& upload = page.AddComponent<online::GalleryUpload>();
    auto& view = page.AddComponent<online::FileUploader>();
    view.thumbnail = &thumbnail;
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
    view.Connect();
    return upload;
}

// ---- Gallery ---------------------------------------------------------------------------------

constexpr float kRowHeight = 88;

std::unique_ptr<GameObject> MakeGalleryItem() {
    const UiBuilder ui(UiStyle::Menu);
    const UiPalette& c = ui.theme().colors;
    const UiMetrics& m = ui.theme().metrics;
    auto row = GameObject::Make<RectTransform>("Gallery Item");
    row->SetLayer(Layers::kUI);
    UiBuilder::SetSize(*row, -1, kRowHeight);
    Image& background = row->AddComponent<Image>();
    background.SetSprite(UiSprites::RoundedRect(m.radius));
    background.SetType(Image::Type::Sliced);
    auto& button = row->AddComponent<Button>();
    button.colors = ui.theme().Shades(c.panelRaised);
    button.SetTargetGraphic(&background);

    GameObject& picture = AddChild(*row, "Icon");
    Rt(picture).Place({0, 0.5f}, {128, 72}, {8 + 64, 0});
    Image& icon = picture.AddComponent<Image>();
    icon.SetColor(c.field);
    icon.SetRaycastTarget(false);

    auto label = [&](const std::string& name, Vector2 min, Vector2 max, int size, Color color, TextAnchor align) -> Text& {
        GameObject& go = AddChild(*row, name);
        RectTransform& rect = Rt(go);
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin(min);
        rect.SetOffsetMax(max);
        Text& text = go.AddComponent<Text>();
        text.SetFontSize(size);
        text.SetColor(color);
        text.SetAlignment(align);
        text.SetRaycastTarget(false);
        return text;
    };
    auto& item = row->AddComponent<online::GalleryItem>();
    item.icon = &icon;
    item.title = &label("Title", {160, kRowHeight / 2 - 4}, {-220, -10}, m.headingSize, c.titleText, TextAnchor::MiddleLeft);
    item.title->SetFontStyle(FontStyle::Bold);
    item.author = &label("Author", {160, 10}, {-220, -kRowHeight / 2 - 2}, m.bodySize, c.textMuted, TextAnchor::MiddleLeft);
    item.downloadCount = &label("Downloads", {-200, kRowHeight / 2 - 8}, {-20, -8}, m.headingSize, c.text, TextAnchor::MiddleRight);
    // The count's frame spans the right edge only.
    Rt(item.downloadCount->gameObject()).SetAnchors({1, 0}, {1, 1});
    Text& unit = label("Downloads Label", {-200, 8}, {-20, -kRowHeight / 2}, m.smallSize, c.textMuted, TextAnchor::MiddleRight);
    Rt(unit.gameObject()).SetAnchors({1, 0}, {1, 1});
    unit.SetText("downloads");
    Localized(unit);
    item.button = &button;
    return row;
}

std::unique_ptr<GameObject> MakeReportForm() {
    const UiBuilder ui(UiStyle::Menu);
    auto root = GameObject::Make<RectTransform>("Report Form");
    root->SetLayer(Layers::kUI);
    GameObject& column = AddOverlay(ui, *root, {640, 360});
    AddMenuLabel(ui, column, "Report", TextRole::Heading);
    AddMenuLabel(ui, column, "Tell us what is wrong with this room (at least 10 characters).", TextRole::Muted);
    InputField& reason = AddTextArea(ui, column, "Reason", 110);
    GameObject& actions = ui.AddRow(column, "Actions");
    Button& close = AddMenuButton(ui, actions, "Cancel", ButtonRole::Secondary);
    Button& submit = AddMenuButton(ui, actions, "Submit", ButtonRole::Danger);
    GameObject& busy = AddBusy(ui, column);

    auto& report = root->AddComponent<online::GalleryReport>();
    auto& form = root->AddComponent<online::ReportForm>();
    form.reason = &reason;
    form.submit = &submit;
    form.loading = &busy;
    form.report = &report;
    Bind(submit, form, [](online::ReportForm& f) { f.Submit(); });
    Bind(close, form, [](online::ReportForm& f) { f.Close(); });
    return root;
}

std::unique_ptr<GameObject> MakeDetailsView() {
    const UiBuilder ui(UiStyle::Menu);
    const UiPalette& c = ui.theme().colors;
    const UiMetrics& m = ui.theme().metrics;
    auto root = GameObject::Make<RectTransform>("Gallery File Details");
    root->SetLayer(Layers::kUI);
    GameObject& column = AddOverlay(ui, *root, {1080, 620});
    auto& entry = root->AddComponent<online::GalleryEntry>();
    auto& view = root->AddComponent<online::GalleryFileDetails>();
    view.entry = &entry;

    GameObject& header = ui.AddRow(column, "Header");
    UiBuilder::SetSize(header, -1, m.buttonHeight);
    InputField& title = AddMenuInput(ui, header, "Title");
    UiBuilder::SetFlexible(title.gameObject(), 1, 0);
    view.titleInput = &title;
    Button& close = AddMenuButton(ui, header, "Close", ButtonRole::Secondary);
    Bind(close, entry, [](online::GalleryEntry& e) { e.Close(); });

    GameObject& columns = ui.AddRow(column, "Columns", m.spacing * 2);
    columns.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::UpperLeft);
    GameObject& left = ui.AddColumn(columns, "Left", m.spacing);
    UiBuilder::SetSize(left, 400, -1);
    left.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    view.icon = &AddPicture(left, "Icon", 400, 225, c.field);
    GameObject& author = ui.AddRow(left, "Author");
    UiBuilder::SetSize(author, -1, 48);
    view.authorControls = &author;
    view.authorAvatar = &AddPicture(author, "Avatar", 40, 40, c.field);
    Button& authorButton = ui.AddButton(author, "", ButtonRole::Flat);
    UiBuilder::SetFlexible(authorButton.gameObject(), 1, 0);
    for (Text* text : authorButton.gameObject().GetComponentsInChildren<Text>(true)) {
        text->SetAlignment(TextAnchor::MiddleLeft);
        view.authorText = text;
    }
    Bind(authorButton, entry, [](online::GalleryEntry& e) { e.SearchUser(); });
    view.infoText = &ui.AddLabel(left, "", TextRole::Body);
    UiBuilder::SetSize(view.infoText->gameObject(), -1, 130);
    view.infoText->SetAlignment(TextAnchor::UpperLeft);

    GameObject& right = ui.AddColumn(columns, "Right", m.spacing);
    UiBuilder::SetSize(right, 580, -1);
    right.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    AddMenuLabel(ui, right, "Description", TextRole::Muted);
    InputField& description = AddTextArea(ui, right, "Description", 200);
    view.descriptionInput = &description;
    // Frames that show while the author edits.
    auto frame = [&](InputField& field) -> Image& {
        GameObject& go = AddChild(field.gameObject(), "Edit Frame");
        Rt(go).Stretch(-3);
        Image& image = go.AddComponent<Image>();
        image.SetSprite(UiSprites::RoundedRect(m.radius));
        image.SetType(Image::Type::Sliced);
        image.SetColor(Color{c.accent.r, c.accent.g, c.accent.b, 0.35f});
        image.SetRaycastTarget(false);
        image.SetEnabled(false);
        IgnoreLayout(go);
        return image;
    };
    view.titleImage = &frame(title);
    view.descriptionImage = &frame(description);

    GameObject& actions = ui.AddRow(right, "Actions");
    Button& download = AddMenuButton(ui, actions, "Download & Open", ButtonRole::Primary);
    Narrow(download, 250);
    download.gameObject().SetActive(false);
    view.download = &download;
    Bind(download, entry, [](online::GalleryEntry& e) { e.Download(); });
    Button& heart = AddMenuButton(ui, actions, "Favourite", ButtonRole::Secondary);
    GameObject& heartIcon = AddChild(heart.gameObject(), "Heart");
    Rt(heartIcon).Place({0, 0.5f}, {24, 24}, {12 + 12, 0});
    IgnoreLayout(heartIcon);
    Image& heartImage = heartIcon.AddComponent<Image>();
    heartImage.SetSprite(HeartSprite());
    heartImage.SetRaycastTarget(false);
    Narrow(heart, 170);
    // The label moves over for the heart.
    heart.GetComponent<HorizontalLayoutGroup>()->SetPadding({44, 12, 0, 0});
    view.fav = &heartImage;
    Bind(heart, entry, [](online::GalleryEntry& e) { e.Fav(); });
    Button& report = AddMenuButton(ui, actions, "Report", ButtonRole::Secondary);
    Narrow(report, 130);
    Bind(report, entry, [](online::GalleryEntry& e) { e.Report(); });

    // The bar's own frame is the panel that shows while downloading.
    UiProgressBar progress = ui.AddProgressBar(right, 0);
    progress.root->SetName("Download Bar");
    view.downloadBar = progress.fill;
    progress.root->SetActive(false);

    GameObject& manage = ui.AddRow(right, "Manage");
    Button& edit = AddMenuButton(ui, manage, "Edit", ButtonRole::Secondary);
    Button& apply = AddMenuButton(ui, manage, "Apply", ButtonRole::Primary);
    apply.gameObject().SetActive(false);
    Button& remove = AddMenuButton(ui, manage, "Delete", ButtonRole::Danger);
    for (Button* b : {&edit, &apply, &remove}) Narrow(*b, 140);
    manage.SetActive(false);
    view.manage = &manage;
    view.edit = &edit;
    view.applyEdit = &apply;
    Bind(edit, entry, [](online::GalleryEntry& e) { e.Edit(); });
    Bind(apply, entry, [](online::GalleryEntry& e) { e.ApplyEdit(); });
    Bind(remove, view, [](online::GalleryFileDetails& v) { v.AskDeleteMessage(); });
    view.loading = &AddBusy(ui, right);
    view.loading->SetActive(true);
    view.reportForm.SetBuilder(MakeReportForm);
    return root;
}

void AddGalleryPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "Gallery");
    GameObject& body = AddPageFrame(context, page, "Gallery");
    auto& list = page.AddComponent<online::GalleryList>();
    auto& gallery = page.AddComponent<online::Gallery>();
    gallery.list = &list;

    GameObject& lists = ui.AddRow(body, "Lists");
    Button& all = AddMenuButton(ui, lists, "All Rooms", ButtonRole::Secondary);
    Button& favs = AddMenuButton(ui, lists, "Favourites", ButtonRole::Secondary);
    Button& mine = AddMenuButton(ui, lists, "My Uploads", ButtonRole::Secondary);
    gallery.listMarks = {&AddMark(ui, all), &AddMark(ui, favs), &AddMark(ui, mine)};
    Bind(all, list, [](online::GalleryList& l) { l.ListAll(); });
    Bind(favs, list, [](online::GalleryList& l) { l.ListFav(); });
    Bind(mine, list, [](online::GalleryList& l) { l.ListMyOwn(); });

    GameObject& search = ui.AddRow(lists, "Search");
    UiBuilder::SetFlexible(search, 1, 0);
    InputField& searchInput = AddMenuInput(ui, search, "Search titles, or author:name");
    UiBuilder::SetFlexible(searchInput.gameObject(), 1, 0);
    Button& find = AddMenuButton(ui, search, "Search", ButtonRole::Primary);
    Bind(find, list, [](online::GalleryList& l) { l.Search(); });
    searchInput.SetLineType(InputField::LineType::SingleLine);

    GameObject& sort = ui.AddRow(body, "Sort");
    AddMenuLabel(ui, sort, "Sort by", TextRole::Muted);
    Button& byDate = AddMenuButton(ui, sort, "Newest", ButtonRole::Flat);
    Button& byFav = AddMenuButton(ui, sort, "Most Favourites", ButtonRole::Flat);
    Button& byDownloads = AddMenuButton(ui, sort, "Most Downloads", ButtonRole::Flat);
    gallery.sortMarks = {&AddMark(ui, byDate), &AddMark(ui, byFav), &AddMark(ui, byDownloads)};
    Bind(byDate, list, [](online::GalleryList& l) { l.SortByDate(); });
    Bind(byFav, list, [](online::GalleryList& l) { l.SortByFav(); });
    Bind(byDownloads, list, [](online::GalleryList& l) { l.SortByDownloads(); });

    UiScrollList rows = ui.AddScrollList(body, "Rows");
    UiBuilder::SetFlexible(*rows.root, 1, 1);
    rows.content->GetComponent<VerticalLayoutGroup>()->SetSpacing(m.spacing);
    GameObject& busy = AddBusy(ui, *rows.root);
    Rt(busy).Stretch(m.padding);
    busy.GetComponent<Text>()->SetAlignment(TextAnchor::MiddleCenter);
    IgnoreLayout(busy);
    Text& empty = ui.AddLabel(*rows.root, "", TextRole::Muted);
    Rt(empty.gameObject()).Stretch(m.padding);
    empty.SetAlignment(TextAnchor::MiddleCenter);
    IgnoreLayout(empty.gameObject());
    empty.gameObject().SetActive(false);
    gallery.emptyText = &empty;

    GameObject& paging = ui.AddRow(body, "Paging");
    paging.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleCenter);
    Button& previous = AddMenuButton(ui, paging, "Previous", ButtonRole::Secondary);
    ui.AddSpacer(paging);
    InputField& pageInput = ui.AddInputField(paging, "0", InputField::ContentType::IntegerNumber);
    UiBuilder::SetSize(pageInput.gameObject(), 90, -1);
    UiBuilder::SetFlexible(pageInput.gameObject(), 0, 0);
    if (Text* number = pageInput.textComponent()) number->SetAlignment(TextAnchor::MiddleCenter);
    Text& total = ui.AddLabel(paging, "/0", TextRole::Body);
    UiBuilder::SetSize(total.gameObject(), 60, -1);
    ui.AddSpacer(paging);
    Button& next = AddMenuButton(ui, paging, "Next", ButtonRole::Secondary);
    Bind(previous, list, [](online::GalleryList& l) { l.PreviousPage(); });
    Bind(next, list, [](online::GalleryList& l) { l.NextPage(); });

    gallery.search = &search;
    gallery.searchInput = &searchInput;
    gallery.totalPagesText = &total;
    gallery.galleryItem.SetBuilder(MakeGalleryItem);
    gallery.galleryParent = &rows.content->transform();
    gallery.loading = &busy;
    gallery.menuManager = &context.menus;
    gallery.messageBox = context.messageBox;
    gallery.itemDetailsTemplate.SetBuilder(MakeDetailsView);
    gallery.pageInput = &pageInput;
    gallery.previousButton = &previous;
    gallery.nextButton = &next;
    gallery.sort = &sort;
    gallery.deleteConfirmationDialog = &AddConfirmationDialog(ui, context.canvas, "Delete this entry?",
                                                              "It is removed from the gallery for everyone.", "Gallery Delete Confirmation");
}

}  // namespace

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
    thanks.SetActive(false);

    auto& codes = overlay.AddComponent<online::GiveawayCodes>();
    auto& page = overlay.AddComponent<online::Giveaway>();
    page.home = &home;
    page.thankYou = &thanks;
    page.infoText = &info;
    page.codeInput = &code;
    page.claimButton = &claim;
    page.codes = &codes;
    page.Connect();
    Bind(claim, page, [](online::Giveaway& g) { g.Claim(); });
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
