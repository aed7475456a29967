/*
 * Builds the pages for saved rooms: the list of slots, the details of one room, and an overview of
 * files with their pictures. The slot, file row and picture functions are handed over as template
 * builders, while the page functions lay out fixed controls and give components pointers to them.
 * The list page has to be built before the details page, because the FileMenu it returns is an
 * argument of the latter, and the two components are then linked in both directions.
 */
#include <memory>

#include "content/menu/MenuPages.h"
#include "content/sound/SoundLibrary.h"
#include "frame/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/FileInformation.h"
#include "save/FileMenu.h"
#include "save/FileOverview.h"
#include "ui/ConfirmationDialog.h"
#include "ui/ListView.h"
#include "ui/MessageBox.h"

namespace qx::content::menu {

using namespace qx::platform;
using save_management::FileInformation;
using save_management::FileMenu;
using save_management::FileOverview;

namespace {

// An unchecked cast: the object must have been made with a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// The height leaves the picture a margin of (112 - 96) / 2 = 8 above and below, the same as its
// left margin in MakeSlot. Change these two sizes together.
constexpr float kSlotHeight = 112;
constexpr float kPictureSize = 96;

// A slot: the picture, the room name, the date, the hardcore badge and the details button, in
// that order; the slot itself opens the room.
std::unique_ptr<GameObject> MakeSlot() {
    const UiBuilder ui(UiStyle::Menu);
    const UiPalette& c = ui.theme().colors;
    const UiMetrics& m = ui.theme().metrics;
    auto slot = GameObject::Make<RectTransform>("Slot");
    slot->SetLayer(Layers::kUI);
    // Only the height is fixed; the width is left to the list that holds the slot.
    UiBuilder::SetSize(*slot, -1, kSlotHeight);
    Image& background = slot->AddComponent<Image>();
    background.SetSprite(UiSprites::RoundedRect(m.radius));
    // Slicing keeps the rounded corners at their own size while the middle stretches to the width
    // of the slot.
    background.SetType(Image::Type::Sliced);
    auto& open = slot->AddComponent<Button>();
    open.colors = ui.theme().Shades(c.panelRaised);
    // The button shows its states by tinting this image, which is why the colours are shades made
    // from the raised panel colour.
    open.SetTargetGraphic(&background);

    GameObject& picture = AddChild(*slot, "Picture");
    // The offset is to the picture's centre: 8 + 96 / 2 = 56, so it covers 8 to 104 from the left
    // edge.
    Rt(picture).Place({0, 0.5f}, {kPictureSize, kPictureSize}, {8 + kPictureSize / 2, 0});
    Image& image = picture.AddComponent<Image>();
    image.SetColor(c.field);
    // The picture, texts and badge ignore the pointer so that a click on them reaches the slot's
    // own button beneath.
    image.SetRaycastTarget(false);

    // Comes to 16 + 96 + 16 = 128, which leaves 24 between the picture's right edge at 104 and the
    // text.
    const float textLeft = 16 + kPictureSize + 16;
    GameObject& name = AddChild(*slot, "Room Name");
    RectTransform& nameRect = Rt(name);
    // Anchored to the top edge across the full width, so the offsets are insets: the name fills
    // the strip from 18 to 56 below the top and stops 200 short of the right edge.
    nameRect.SetAnchors({0, 1}, {1, 1});
    nameRect.SetPivot({0, 1});
    nameRect.SetOffsetMin({textLeft, -56});
    nameRect.SetOffsetMax({-200, -18});
    Text& nameText = name.AddComponent<Text>();
    nameText.SetFontSize(m.headingSize);
    nameText.SetColor(c.titleText);
    nameText.SetFontStyle(FontStyle::Bold);
    nameText.SetAlignment(TextAnchor::MiddleLeft);
    nameText.SetRaycastTarget(false);

    GameObject& date = AddChild(*slot, "Date");
    RectTransform& dateRect = Rt(date);
    // Anchored to the bottom edge instead, filling 18 to 50 above it. In a slot 112 high the name
    // ends 56 above the bottom, so 6 remain between the two lines.
    dateRect.SetAnchors({0, 0}, {1, 0});
    dateRect.SetPivot({0, 0});
    dateRect.SetOffsetMin({textLeft, 18});
    dateRect.SetOffsetMax({-200, 50});
    Text& dateText = date.AddComponent<Text>();
    dateText.SetFontSize(m.smallSize);
    dateText.SetColor(c.textMuted);
    dateText.SetAlignment(TextAnchor::MiddleLeft);
    dateText.SetRaycastTarget(false);

    GameObject& badge = AddChild(*slot, "Hardcore");
    // Counted from the right edge: margin 16, button 150, gap 24 and half the badge's width, 60,
    // put its centre at -250. The badge then spans -310 to -190. If the button's width changes,
    // change the 150 here too.
    Rt(badge).Place({1, 0.5f}, {120, 30}, {-16 - 150 - 24 - 60, 0});
    Image& badgeImage = badge.AddComponent<Image>();
    badgeImage.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    badgeImage.SetType(Image::Type::Sliced);
    badgeImage.SetColor(c.danger);
    badgeImage.SetRaycastTarget(false);
    GameObject& badgeLabel = AddChild(badge, "Text");
    Rt(badgeLabel).Stretch();
    Text& badgeText = badgeLabel.AddComponent<Text>();
    badgeText.SetText("Hardcore");
    badgeText.SetFontSize(m.smallSize);
    badgeText.SetFontStyle(FontStyle::Bold);
    badgeText.SetAlignment(TextAnchor::MiddleCenter);
    badgeText.SetRaycastTarget(false);
    Localized(badgeText);
    // Hidden by default, so a slot shows the badge only if it is switched on afterwards.
    badge.SetActive(false);

    Button& info = AddMenuButton(ui, *slot, "Details", ButtonRole::Secondary);
    // Its centre lies at -16 - 75 = -91, so the button spans -166 to -16 from the right edge.
    // Being a button itself, it takes its own clicks and doesn't open the room.
    Rt(info.gameObject()).Place({1, 0.5f}, {150, m.buttonHeight}, {-16 - 75, 0});
    return slot;
}

// A row of the file overview's list: a label over a highlight that shows while it is selected.
std::unique_ptr<GameObject> MakeFileRow() {
    const UiBuilder ui(UiStyle::Menu);
    return ui.MakeListViewRow("File", ui.theme().colors.accent);
}

std::unique_ptr<GameObject> MakePicture() {
    auto picture = GameObject::Make<RectTransform>("Picture");
    picture->SetLayer(Layers::kUI);
    // No size is set here because the grid on the overview page gives its cells theirs.
    picture->AddComponent<Image>().SetRaycastTarget(false);
    return picture;
}

}  // namespace

FileMenu& AddFilesPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    GameObject& page = AddPage(context, "Files");
    GameObject& body = AddPageFrame(context, page, "Saved Rooms");
    GameObject& tools = ui.AddRow(body, "Tools");
    Button& import = AddMenuButton(ui, tools, "Import", ButtonRole::Secondary);
    UiScrollList list = ui.AddScrollList(body, "Slots");
    list.content->GetComponent<VerticalLayoutGroup>()->SetSpacing(ui.theme().metrics.spacing);

    // Parented to the list's root rather than its content, so the message doesn't scroll and never
    // counts among the children of slotParent.
    Text& empty = AddMenuLabel(ui, *list.root, "No saved rooms yet. Create a new room to begin.", TextRole::Muted);
    Rt(empty.gameObject()).Stretch(ui.theme().metrics.padding);
    empty.SetAlignment(TextAnchor::MiddleCenter);
    // Keeps a layout group from overriding the stretched rectangle set above.
    IgnoreLayout(empty.gameObject());

    // On the canvas, which is always active: the slots are listed when the menu opens, so the
    // main page and the console know them before the page is first shown.
    auto& files = context.canvas.AddComponent<FileMenu>();
    files.menuManager = &context.menus;
    // The object is handed over rather than the Text, since what matters is switching the message
    // on and off.
    files.empty = &empty.gameObject();
    files.slotParent = &list.content->transform();
    files.slotTemplate.SetBuilder(MakeSlot);
    files.messageBox = context.messageBox;
    Ref<FileMenu> ref(&files);
    import.onClick.AddListener([ref] {
        if (ref) ref->Import();
    });
    // The canvas owns the component, so the reference stays good only as long as the component
    // does. The caller passes it on to AddFileInformationPage.
    return files;
}

void AddFileInformationPage(MenuContext& context, FileMenu& files) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "FileInformation");
    GameObject& body = AddPageFrame(context, page, "Room Details");
    GameObject& columns = ui.AddRow(body, "Columns", m.spacing * 3);
    columns.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::UpperLeft);
    UiBuilder::SetFlexible(columns, 1, 1);

    GameObject& picture = AddChild(columns, "Picture");
    // A fixed square; the details column beside it has the flexible width and takes the rest.
    UiBuilder::SetSize(picture, 288, 288);
    Image& pictureImage = picture.AddComponent<Image>();
    pictureImage.SetColor(ui.theme().colors.field);

    GameObject& details = ui.AddColumn(columns, "Details", m.spacing * 1.5f);
    UiBuilder::SetFlexible(details, 1, 0);
    details.GetComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    AddMenuLabel(ui, details, "Room Name", TextRole::Muted);
    GameObject& nameRow = ui.AddRow(details, "Name");
    InputField& name = ui.AddInputField(nameRow, "Room Name");
    // Skipped when the placeholder is null or isn't a Text, as Localized takes nothing else.
    if (auto* hint = dynamic_cast<Text*>(name.placeholder())) Localized(*hint);
    Button& apply = AddMenuButton(ui, nameRow, "Apply", ButtonRole::Primary);
    Text& playtime = ui.AddLabel(details, "", TextRole::Body);
    UiBuilder::SetSize(playtime.gameObject(), -1, 56);
    Text& location = ui.AddLabel(details, "", TextRole::Small);
    GameObject& sign = ui.AddRow(details, "Signature");
    AddMenuLabel(ui, sign, "Signed by", TextRole::Muted);
    Text& signName = ui.AddLabel(sign, "", TextRole::Body);
    // The caption and the name share this row, so one switch shows or hides both; the component
    // gets the row and the name text separately.
    sign.SetActive(false);

    GameObject& actions = ui.AddRow(details, "Actions");
    Button& exportButton = AddMenuButton(ui, actions, "Export", ButtonRole::Secondary);
    Button& upload = AddMenuButton(ui, actions, "Upload", ButtonRole::Secondary);
    // Hidden, yet its listener is still attached below, so activating the object is enough to make
    // the button work.
    upload.gameObject().SetActive(false);
    Button& remove = AddMenuButton(ui, actions, "Delete", ButtonRole::Danger);

    // Added before FileInformation so that its pointer is ready to be assigned with the other
    // fields.
    auto& source = page.AddComponent<AudioSource>();
    auto& info = page.AddComponent<FileInformation>();
    info.nameInput = &name;
    info.applyButton = &apply;
    info.source = &source;
    info.warningSound = SoundLibrary::Get("Alert");
    info.playtimeText = &playtime;
    info.fileLocationText = &location;
    info.sign = &sign;
    info.signNameText = &signName;
    info.messageBox = context.messageBox;
    info.fileMenu = &files;
    info.exportButton = &exportButton.gameObject();
    info.upload = &upload.gameObject();
    info.menuManager = &context.menus;
    info.picture = &pictureImage;
    // Created on the canvas, not on the page, so it lies outside the page's layout and doesn't
    // depend on the page being active.
    info.deleteConfirmationDialog = &AddConfirmationDialog(ui, context.canvas, "Delete this room?",
                                                           "The save file is removed for good.", "Delete Confirmation");
    // Completes the two-way link: the details already know the file menu, and now the file menu
    // knows the details. Without it, the list would have no way to reach this page's component.
    files.fileInformation = &info;

    Ref<FileInformation> ref(&info);
    apply.onClick.AddListener([ref] {
        if (ref) ref->ApplyEdit();
    });
    exportButton.onClick.AddListener([ref] {
        if (ref) ref->Export();
    });
    upload.onClick.AddListener([ref] {
        if (ref) ref->Upload();
    });
    // The button asks first: it calls AskDeleteMessage instead of deleting, and the component
    // holds the confirmation dialog made above.
    remove.onClick.AddListener([ref] {
        if (ref) ref->AskDeleteMessage();
    });
}

void AddFileOverviewPage(MenuContext& context) {
    const UiBuilder& ui = context.ui;
    const UiMetrics& m = ui.theme().metrics;
    GameObject& page = AddPage(context, "FileOverview");
    GameObject& body = AddPageFrame(context, page, "File Overview");
    GameObject& columns = ui.AddRow(body, "Columns", m.spacing * 2);
    UiBuilder::SetFlexible(columns, 1, 1);
    // Columns fill the height but aren't stretched in width, so the file list keeps its 360 and
    // the pictures, with flexible width 1, get the rest.
    columns.GetComponent<HorizontalLayoutGroup>()->SetChildForceExpand(false, true);

    UiScrollList files = ui.AddScrollList(columns, "Files");
    UiBuilder::SetSize(*files.root, 360, -1);
    UiBuilder::SetFlexible(*files.root, 0, 1);
    auto& view = files.root->AddComponent<ui::ListView>();
    view.itemTemplate.SetBuilder(MakeFileRow);
    // Rows go under the scrolling content, while the ListView itself sits on the list's root.
    view.itemParent = &files.content->transform();

    UiScrollList pictures = ui.AddScrollList(columns, "Pictures");
    UiBuilder::SetFlexible(*pictures.root, 1, 1);
    // The grid gets a child object of its own because a scroll list's content already has a
    // vertical layout group, as AddFilesPage relies on, and one object shouldn't have two groups
    // arranging the same children.
    GameObject& grid = AddChild(*pictures.content, "Grid");
    auto& cells = grid.AddComponent<GridLayoutGroup>();
    cells.SetCellSize({128, 128});
    cells.SetSpacing({m.spacing, m.spacing});
    auto& overview = page.AddComponent<FileOverview>();
    overview.view = &view;
    overview.pictureTemplate.SetBuilder(MakePicture);
    // Pictures must be parented here, not to the scroll content, to get the 128 by 128 cells.
    overview.texParent = &grid.transform();
}

}  // namespace qx::content::menu
