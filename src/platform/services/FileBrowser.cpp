/*
 * Builds a file browser out of interface objects and reports one chosen path. Open creates the
 * canvas, Build makes the fixed frame once, and ShowFolder lists a folder and has RebuildRows
 * replace the rows. A tapped row goes to Choose, which enters a folder or closes with the file's
 * path; Cancel closes with an empty one. Once closed_ is set, later taps change nothing and the
 * callback cannot run again.
 */
#include "platform/services/FileBrowser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace qx::platform {

namespace fs = std::filesystem;

namespace {

constexpr int kSortingOrder = 1100;  // above the game's menus and their dialogs
const Color kScrim{0, 0, 0, 0.6f};
const Color kPanel{0.13f, 0.14f, 0.17f, 1};
const Color kRow{0.19f, 0.2f, 0.24f, 1};
const Color kText{0.92f, 0.93f, 0.95f, 1};
const Color kMuted{0.62f, 0.65f, 0.7f, 1};

// The cast is unchecked, so the object must have been created with a RectTransform, as Child and
// Open do.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// Copies the parent's layer, so the whole tree ends up on the layer that Open gives the root.
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild<RectTransform>(name);
    go->SetLayer(parent.layer());
    return *go;
}

Text& Label(GameObject& parent, const std::string& text, int size, Color color, TextAnchor alignment) {
    GameObject& go = Child(parent, "Text");
    RectTransform& rect = Rt(go);
    rect.Stretch();
    rect.SetOffsetMin({8, 0});
    rect.SetOffsetMax({-8, 0});
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(alignment);
    // The label lies over its button, so it must not take the taps meant for the image below.
    t.SetRaycastTarget(false);
    return t;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Vector2 size) {
    GameObject& go = Child(parent, name);
    // The size is given twice: the button rows do not control their children's width, so that
    // comes from the rectangle, while the LayoutElement tells the layout what the button would
    // like.
    Rt(go).SetSizeDelta(size);
    go.AddComponent<LayoutElement>().SetPreferredHeight(size.y);
    go.GetComponent<LayoutElement>()->SetPreferredWidth(size.x);
    Image& image = go.AddComponent<Image>();
    image.SetColor(kRow);
    Button& button = go.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    Label(go, label, 18, kText, TextAnchor::MiddleCenter);
    return button;
}

}  // namespace

// Returns at most `limit` entries, folders before files and each group sorted by name. With a
// limit of 5, 3 folders and 10 files give the 3 folders and the first 2 files.
std::vector<FileBrowser::Entry> FileBrowser::List(const std::string& folder, std::size_t limit) {
    std::vector<Entry> folders, files;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // A folder that cannot be opened shows as an empty list.
    if (ec) return {};
    for (const fs::directory_entry& e : it) {
        std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // With an error code the type checks return false instead of throwing, so an entry whose
        // type cannot be read is left out, as is anything that is neither a folder nor a regular
        // file.
        std::error_code typeError;
        if (e.is_directory(typeError)) folders.push_back({name, e.path().string(), true});
        else if (e.is_regular_file(typeError)) files.push_back({name, e.path().string(), false});
        // Bounds the work in huge folders: a limit of 100 stops the reading at 400 kept entries,
        // and skipped names do not count.
        if (folders.size() + files.size() >= limit * 4) break;  // enough to choose the first `limit` from
    }
    // Compares plain character values, so "Zoo" comes before "apple".
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    if (folders.size() > limit) folders.resize(limit);
    return folders;
}

// Returns null for an empty root list, and then the callback does not run. The returned browser
// lasts only until Close destroys its object, so callers should not hold on to the pointer.
FileBrowser* FileBrowser::Open(std::vector<std::pair<std::string, std::string>> roots, MediaPicker::Picked picked) {
    if (roots.empty()) return nullptr;
    GameObject* go = GameObject::Create<RectTransform>("File Browser");
    go->SetLayer(5);
    Canvas& canvas = go->AddComponent<Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    canvas.SetReferenceResolution({1280, 720}, 0.5f);
    FileBrowser& browser = go->AddComponent<FileBrowser>();
    // The order matters: Build makes a button for each root, and ShowFolder fills the path text
    // and the rows that Build creates.
    browser.roots_ = std::move(roots);
    browser.picked_ = std::move(picked);
    browser.Build();
    browser.ShowFolder(browser.roots_.front().second);
    return &browser;
}

void FileBrowser::Build() {
    GameObject& root = gameObject();
    GameObject& scrim = Child(root, "Scrim");
    Rt(scrim).Stretch();
    scrim.AddComponent<Image>().SetColor(kScrim);

    GameObject& panel = Child(root, "Panel");
    Rt(panel).Place({0.5f, 0.5f}, {760, 560});
    panel.AddComponent<Image>().SetColor(kPanel);
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.SetPadding({16, 16, 16, 16});
    column.SetSpacing(8);
    column.SetChildForceExpand(true, false);

    GameObject& title = Child(panel, "Title");
    title.AddComponent<LayoutElement>().SetPreferredHeight(36);
    Label(title, MediaPicker::Translate("Choose a file"), 24, kText, TextAnchor::MiddleLeft);

    GameObject& path = Child(panel, "Path");
    path.AddComponent<LayoutElement>().SetPreferredHeight(26);
    pathText_ = &Label(path, "", 15, kMuted, TextAnchor::MiddleLeft);

    GameObject& places = Child(panel, "Places");
    places.AddComponent<LayoutElement>().SetPreferredHeight(40);
    auto& row = places.AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(8);
    row.SetChildForceExpand(false, true);
    row.SetChildControlSize(false, true);
    for (const auto& [label, folder] : roots_) {
        // The listener keeps its own copy of the path, so it does not depend on the loop's
        // reference. The untranslated label names the object; only the visible text is translated.
        std::string target = folder;
        MakeButton(places, label, MediaPicker::Translate(label), {150, 40}).onClick.AddListener([this, target] { ShowFolder(target); });
    }
    MakeButton(places, "Up", MediaPicker::Translate("Up"), {100, 40}).onClick.AddListener([this] { Up(); });

    GameObject& view = Child(panel, "List");
    auto& viewLayout = view.AddComponent<LayoutElement>();
    // The list takes the height left over. Of 560, padding uses 32, the four gaps 32, and the
    // other parts 36, 26, 40 and 44, which leaves 350, more than the 320 it asks for.
    viewLayout.SetFlexibleHeight(1);
    viewLayout.SetPreferredHeight(320);
    view.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.25f));
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = Child(view, "Content");
    RectTransform& contentRect = Rt(content);
    // Anchored across the top edge with its pivot there, so the content grows downwards as the
    // fitter raises its height with the number of rows.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& rows = content.AddComponent<VerticalLayoutGroup>();
    rows.SetSpacing(2);
    rows.SetPadding({4, 4, 4, 4});
    rows.SetChildForceExpand(true, false);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetContent(&contentRect);
    rows_ = &content.transform();

    GameObject& bottom = Child(panel, "Buttons");
    bottom.AddComponent<LayoutElement>().SetPreferredHeight(44);
    auto& buttons = bottom.AddComponent<HorizontalLayoutGroup>();
    buttons.SetChildAlignment(TextAnchor::MiddleRight);
    buttons.SetChildForceExpand(false, true);
    buttons.SetChildControlSize(false, true);
    MakeButton(bottom, "Cancel", MediaPicker::Translate("Cancel"), {160, 44}).onClick.AddListener([this] { Cancel(); });
}

void FileBrowser::ShowFolder(const std::string& folder) {
    // A tap can still arrive between Close and the end of the frame, when the object goes.
    if (closed_) return;
    folder_ = folder;
    // This replaces the entries, so `folder` must not refer to a path inside the old ones.
    entries_ = List(folder);
    if (pathText_) pathText_->SetText(folder);
    RebuildRows();
}

void FileBrowser::RebuildRows() {
    Transform* rows = rows_.get();
    if (!rows) return;
    GameObject& content = rows->gameObject();
    // Hidden now and gone at the end of the frame: the row that was tapped may be among them.
    for (std::size_t i = 0; i < content.childCount(); ++i) {
        GameObject* old = content.GetChild(i);
        old->SetActive(false);
        Destroy(old);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        GameObject& go = Child(content, "Entry");
        go.AddComponent<LayoutElement>().SetPreferredHeight(34);
        Image& image = go.AddComponent<Image>();
        image.SetColor(kRow);
        Button& button = go.AddComponent<Button>();
        button.SetTargetGraphic(&image);
        Label(go, e.folder ? e.name + "/" : e.name, 17, e.folder ? kText : kMuted, TextAnchor::MiddleLeft);
        // The row remembers its index, not its entry. The check covers a row of the previous
        // folder that is tapped after a shorter list has taken over.
        button.onClick.AddListener([this, i] {
            if (i < entries_.size()) Choose(entries_[i]);
        });
    }
}

void FileBrowser::Up() {
    fs::path parent = fs::path(folder_).parent_path();
    // Stops at the top: the parent of "/" is "/" itself, and a bare relative name has an empty
    // parent. From "/a/b" it goes to "/a", and it may climb above the root it started from.
    if (!parent.empty() && parent != fs::path(folder_)) ShowFolder(parent.string());
}

void FileBrowser::Choose(const Entry& entry) {
    if (entry.folder) {
        // A copy: showing the folder replaces the entries.
        std::string path = entry.path;
        ShowFolder(path);
    } else {
        Close(entry.path);
    }
}

void FileBrowser::Cancel() { Close(""); }

// The callback is moved out and run last, after the browser is marked closed, so it may open
// another browser. An empty path means cancelled. `path` may refer into the entries, which still
// exist because Destroy takes effect at the end of the frame.
void FileBrowser::Close(const std::string& path) {
    if (closed_) return;
    closed_ = true;
    MediaPicker::Picked picked = std::move(picked_);
    Destroy(&gameObject());
    if (picked) picked(path);
}

}  // namespace qx::platform
