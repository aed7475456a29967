/*
 * Builds the gallery page and the objects it creates on demand: a list row, the details view and
 * the report form. AddGalleryPage puts a GalleryList and a Gallery on one page object, binds the
 * buttons to the list and hands the controls to the Gallery, which redraws them from the list. The
 * builders for rows and details views are stored in the Gallery's templates and used when it
 * instantiates them. The details view carries the report form's builder in the same way.
 */
#include "content/menu/online/Gallery.h"
#include "content/menu/online/GalleryFileDetails.h"
#include "content/menu/online/OnlineWidgets.h"
#include "frame/MenuManager.h"
#include "online/GalleryEntry.h"
#include "online/GalleryList.h"
#include "online/GalleryReport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ConfirmationDialog.h"
#include "ui/MessageBox.h"

namespace qx::content::menu {

using namespace qx::platform;

namespace {

// The cast is unchecked, so it is valid only for objects whose transform is a RectTransform, such
// as those made with GameObject::Make<RectTransform>.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// The label offsets below are worked out from this height as well; half of it, 44, roughly divides
// the title from the author line.
constexpr float kRowHeight = 88;

// Makes one list row with empty texts. Gallery::Redraw fills them in and adds the click listener,
// so the button is not bound to anything here.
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
    // The background is what the button tints, so the whole row shows its hover and press shades.
    // The picture and the labels turn raycasts off, which leaves the background as the row's
    // target for clicks.
    button.SetTargetGraphic(&background);

    GameObject& picture = AddChild(*row, "Icon");
    // The centre lies at 8 + 64: a margin of 8 plus half the width of 128. The icon thus spans 8
    // to 136 and stays clear of the title and author, which start at 160.
    Rt(picture).Place({0, 0.5f}, {128, 72}, {8 + 64, 0});
    Image& icon = picture.AddComponent<Image>();
    // A placeholder colour for the time before the thumbnail arrives; Gallery::Redraw then sets
    // the colour to white.
    icon.SetColor(c.field);
    icon.SetRaycastTarget(false);

    // Makes a text stretched over the whole row. min is the offset from the lower left corner and
    // max the one from the upper right, so negative values in max pull the frame inwards.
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
    // In a row 88 high this runs from 88 / 2 - 4 = 40 up to 88 - 10 = 78, with the author line
    // below it from 10 to 42. The right inset of 220 keeps both out of the last 200 units, where
    // the download count stands.
    item.title = &label("Title", {160, kRowHeight / 2 - 4}, {-220, -10}, m.headingSize, c.titleText, TextAnchor::MiddleLeft);
    item.title->SetFontStyle(FontStyle::Bold);
    item.author = &label("Author", {160, 10}, {-220, -kRowHeight / 2 - 2}, m.bodySize, c.textMuted, TextAnchor::MiddleLeft);
    // The offset of -200 is meant from the right edge, so it needs the anchors moved there just
    // afterwards. The frame then runs from 200 to 20 units left of that edge, which makes it 180
    // wide.
    item.downloadCount = &label("Downloads", {-200, kRowHeight / 2 - 8}, {-20, -8}, m.headingSize, c.text, TextAnchor::MiddleRight);
    // The count's frame spans the right edge only.
    Rt(item.downloadCount->gameObject()).SetAnchors({1, 0}, {1, 1});
    // Fills the lower half under the count, from 8 to 44, and needs the same move of its anchors
    // to the right edge.
    Text& unit = label("Downloads Label", {-200, 8}, {-20, -kRowHeight / 2}, m.smallSize, c.textMuted, TextAnchor::MiddleRight);
    Rt(unit.gameObject()).SetAnchors({1, 0}, {1, 1});
    unit.SetText("downloads");
    Localized(unit);
    item.button = &button;
    return row;
}

// Makes the report form without an entry id or a message box; both come with ReportForm::Show
// after the form is instantiated.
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

    // The state and the view share the root, so the Destroy in ReportForm::Close ends both
    // together with the overlay.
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

// Makes the details view with blank texts and placeholder pictures. GalleryFileDetails::Show later
// passes in the entry, and the view's Redraw fills the controls from the GalleryEntry.
std::unique_ptr<GameObject> MakeDetailsView() {
    const UiBuilder ui(UiStyle::Menu);
    const UiPalette& c = ui.theme().colors;
    const UiMetrics& m = ui.theme().metrics;
    auto root = GameObject::Make<RectTransform>("Gallery File Details");
    root->SetLayer(Layers::kUI);
    GameObject& column = AddOverlay(ui, *root, {1080, 620});
    auto& entry = root->AddComponent<online::GalleryEntry>();
    auto& view = root->AddComponent<online::GalleryFileDetails>();
    // Must be set before the view's Awake, which subscribes to nothing when entry is missing.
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
    // The left column's 400 and the right column's 580 leave 100 of the overlay's 1080 for the gap
    // between them and the padding.
    UiBuilder::SetSize(left, 400, -1);
    left.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    // 400 by 225 has the same 16:9 shape as the 128 by 72 icon in the list rows, so a thumbnail
    // keeps its proportions in both.
    view.icon = &AddPicture(left, "Icon", 400, 225, c.field);
    GameObject& author = ui.AddRow(left, "Author");
    UiBuilder::SetSize(author, -1, 48);
    // Holds both the avatar and the name button, so GalleryFileDetails::Show hides them with one
    // call when the entry has no author id.
    view.authorControls = &author;
    view.authorAvatar = &AddPicture(author, "Avatar", 40, 40, c.field);
    Button& authorButton = ui.AddButton(author, "", ButtonRole::Flat);
    UiBuilder::SetFlexible(authorButton.gameObject(), 1, 0);
    // The button's own label doubles as the author text, which Redraw fills in. If the button held
    // several texts, the last one would be used.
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
        // The frame lies over the input field, so it must not become a target for clicks itself.
        image.SetRaycastTarget(false);
        // Starts disabled; GalleryFileDetails::Redraw enables it together with the field while the
        // entry is being edited.
        image.SetEnabled(false);
        IgnoreLayout(go);
        return image;
    };
    view.titleImage = &frame(title);
    view.descriptionImage = &frame(description);

    GameObject& actions = ui.AddRow(right, "Actions");
    Button& download = AddMenuButton(ui, actions, "Download & Open", ButtonRole::Primary);
    Narrow(download, 250);
    // Stays hidden until a redraw finds downloadVisible set on the entry.
    download.gameObject().SetActive(false);
    view.download = &download;
    Bind(download, entry, [](online::GalleryEntry& e) { e.Download(); });
    Button& heart = AddMenuButton(ui, actions, "Favourite", ButtonRole::Secondary);
    GameObject& heartIcon = AddChild(heart.gameObject(), "Heart");
    // 12 + 12 is a margin of 12 plus half the width of 24, so the heart spans 12 to 36. The
    // label's left padding of 44 then leaves a gap of 8.
    Rt(heartIcon).Place({0, 0.5f}, {24, 24}, {12 + 12, 0});
    // Keeps the button's HorizontalLayoutGroup from lining the heart up as another item beside the
    // label.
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
    // The form is not opened from here: the view creates it when the entry raises ReportRequested.
    Bind(report, entry, [](online::GalleryEntry& e) { e.Report(); });

    // The bar's own frame is the panel that shows while downloading.
    UiProgressBar progress = ui.AddProgressBar(right, 0);
    progress.root->SetName("Download Bar");
    // Only the fill is kept. Redraw reaches the panel as the fill's parent, so the fill has to
    // stay directly under the object that is to be shown and hidden.
    view.downloadBar = progress.fill;
    progress.root->SetActive(false);

    GameObject& manage = ui.AddRow(right, "Manage");
    Button& edit = AddMenuButton(ui, manage, "Edit", ButtonRole::Secondary);
    Button& apply = AddMenuButton(ui, manage, "Apply", ButtonRole::Primary);
    // Matches a view that is not being edited; Redraw swaps Apply and Edit when that changes.
    apply.gameObject().SetActive(false);
    Button& remove = AddMenuButton(ui, manage, "Delete", ButtonRole::Danger);
    for (Button* b : {&edit, &apply, &remove}) Narrow(*b, 140);
    manage.SetActive(false);
    view.manage = &manage;
    view.edit = &edit;
    view.applyEdit = &apply;
    Bind(edit, entry, [](online::GalleryEntry& e) { e.Edit(); });
    Bind(apply, entry, [](online::GalleryEntry& e) { e.ApplyEdit(); });
    // Bound to the view and not to the entry like its neighbours, because the player is asked
    // first. GalleryEntry::Delete runs only from the dialog's callback.
    Bind(remove, view, [](online::GalleryFileDetails& v) { v.AskDeleteMessage(); });
    view.loading = &AddBusy(ui, right);
    // The view opens in its busy state, and the first redraw replaces this with the entry's own
    // loading flag.
    view.loading->SetActive(true);
    view.reportForm.SetBuilder(MakeReportForm);
    return root;
}

}  // namespace

// Builds the page from top to bottom: list choice and search, sort order, rows, paging. The
// Gallery's fields are filled at the end, once the controls exist.
void AddGalleryPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "Gallery");
    GameObject& body = AddPageFrame(context, page, "Gallery");
    auto& list = page.AddComponent<online::GalleryList>();
    auto& gallery = page.AddComponent<online::Gallery>();
    // Set at once, since Gallery::Awake gives up without a list and Redraw reads from it
    // unchecked.
    gallery.list = &list;

    GameObject& lists = ui.AddRow(body, "Lists");
    Button& all = AddMenuButton(ui, lists, "All Rooms", ButtonRole::Secondary);
    Button& favs = AddMenuButton(ui, lists, "Favourites", ButtonRole::Secondary);
    Button& mine = AddMenuButton(ui, lists, "My Uploads", ButtonRole::Secondary);
    // Gallery::Redraw picks the mark by the list type's number, so this order must stay that of
    // the enum. A changed order would mark the wrong button.
    gallery.listMarks = {&AddMark(ui, all), &AddMark(ui, favs), &AddMark(ui, mine)};
    Bind(all, list, [](online::GalleryList& l) { l.ListAll(); });
    Bind(favs, list, [](online::GalleryList& l) { l.ListFav(); });
    Bind(mine, list, [](online::GalleryList& l) { l.ListMyOwn(); });

    // Sits inside the row of list buttons but is an object of its own, so Redraw can hide the
    // search and leave the list buttons visible.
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
    // The order is fixed by Gallery::Redraw: 0 for the date, 1 for "fav", 2 for "downloads".
    gallery.sortMarks = {&AddMark(ui, byDate), &AddMark(ui, byFav), &AddMark(ui, byDownloads)};
    Bind(byDate, list, [](online::GalleryList& l) { l.SortByDate(); });
    Bind(byFav, list, [](online::GalleryList& l) { l.SortByFav(); });
    Bind(byDownloads, list, [](online::GalleryList& l) { l.SortByDownloads(); });

    UiScrollList rows = ui.AddScrollList(body, "Rows");
    UiBuilder::SetFlexible(*rows.root, 1, 1);
    rows.content->GetComponent<VerticalLayoutGroup>()->SetSpacing(m.spacing);
    // The busy and empty texts hang on the list's root and not on its content, which is the parent
    // of the rows. They therefore do not take a place among the rows.
    GameObject& busy = AddBusy(ui, *rows.root);
    Rt(busy).Stretch(m.padding);
    busy.GetComponent<Text>()->SetAlignment(TextAnchor::MiddleCenter);
    IgnoreLayout(busy);
    Text& empty = ui.AddLabel(*rows.root, "", TextRole::Muted);
    Rt(empty.gameObject()).Stretch(m.padding);
    empty.SetAlignment(TextAnchor::MiddleCenter);
    IgnoreLayout(empty.gameObject());
    // Hidden at first; Redraw shows it only when loading is over and there are no rows, with
    // either the failure or a default text.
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
    // The "/0" stands only until the first redraw writes the list's own totalPagesText.
    Text& total = ui.AddLabel(paging, "/0", TextRole::Body);
    UiBuilder::SetSize(total.gameObject(), 60, -1);
    ui.AddSpacer(paging);
    Button& next = AddMenuButton(ui, paging, "Next", ButtonRole::Secondary);
    // Paging is left to the list. Redraw copies previousInteractable and nextInteractable onto the
    // two buttons, so no page limits are checked here.
    Bind(previous, list, [](online::GalleryList& l) { l.PreviousPage(); });
    Bind(next, list, [](online::GalleryList& l) { l.NextPage(); });

    gallery.search = &search;
    gallery.searchInput = &searchInput;
    gallery.totalPagesText = &total;
    gallery.galleryItem.SetBuilder(MakeGalleryItem);
    // Rows are instantiated under the scroll content. Without this parent Redraw clears the old
    // rows and makes no new ones.
    gallery.galleryParent = &rows.content->transform();
    gallery.loading = &busy;
    gallery.menuManager = &context.menus;
    gallery.messageBox = context.messageBox;
    gallery.itemDetailsTemplate.SetBuilder(MakeDetailsView);
    gallery.pageInput = &pageInput;
    gallery.previousButton = &previous;
    gallery.nextButton = &next;
    gallery.sort = &sort;
    // One dialog, placed on the canvas, serves every details view; a view reaches it through the
    // Gallery that opened it.
    gallery.deleteConfirmationDialog = &AddConfirmationDialog(ui, context.canvas, "Delete this entry?",
                                                              "It is removed from the gallery for everyone.", "Gallery Delete Confirmation");
}

}  // namespace qx::content::menu
