/*
 * Draws the state held by a GalleryList and feeds the player's typing back into it. Awake
 * subscribes to the list's Changed event, which runs Redraw; that updates the controls and builds
 * the rows anew from the list's entries. A click on a row leads to OpenDetails, which instantiates
 * a details view and hands it this page, the entry and the message box.
 */
#include "content/menu/online/Gallery.h"

#include "content/menu/online/GalleryFileDetails.h"
#include "online/GalleryList.h"
#include "frame/Localization.h"
#include "online/GalleryApi.h"
#include "online/GameApi.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace qx::online {

using namespace qx::platform;

// Without a list nothing is subscribed or drawn, so list has to be set by the time this runs.
void Gallery::Awake() {
    if (!list) return;
    subscriptions_.push_back(list->Changed.Subscribe([this] { Redraw(); }));
    if (searchInput) {
        // Typing only records the text; the page's Search button starts the search through
        // GalleryList::Search.
        subscriptions_.push_back(searchInput->onValueChanged.Subscribe([this](const std::string& text) {
            if (list) list->searchText = text;
        }));
    }
    if (pageInput) {
        subscriptions_.push_back(pageInput->onEndEdit.Subscribe([this](const std::string& text) {
            if (!list) return;
            list->OnSubmitPage(text);
            // Text that is not a page number goes back to the page shown.
            pageInput->SetTextWithoutNotify(list->pageText);
        }));
    }
    Redraw();
}

void Gallery::Redraw() {
    GalleryList& l = *list;
    if (search) search->SetActive(l.sortAndSearchVisible);
    if (sort) sort->SetActive(l.sortAndSearchVisible);
    // Equal text is not written again, so a redraw leaves the field alone while the player types.
    if (searchInput && searchInput->text() != l.searchText) searchInput->SetTextWithoutNotify(l.searchText);
    // A focused field is skipped, or a redraw would overwrite a page number still being typed.
    if (pageInput && !pageInput->isFocused()) pageInput->SetTextWithoutNotify(l.pageText);
    if (totalPagesText) totalPagesText->SetText(l.totalPagesText);
    if (previousButton) previousButton->SetInteractable(l.previousInteractable);
    if (nextButton) nextButton->SetInteractable(l.nextInteractable);
    if (loading) loading->SetActive(l.loading);
    // The enum's numeric value is the index into listMarks, so both must keep the same order.
    const std::size_t listIndex = static_cast<std::size_t>(l.listType);
    for (std::size_t i = 0; i < listMarks.size(); ++i)
        if (listMarks[i]) listMarks[i]->SetActive(i == listIndex);
    // Any sort type other than "fav" and "downloads" lights mark 0, the date order.
    const std::size_t sortIndex = l.sortType == "fav" ? 1 : l.sortType == "downloads" ? 2 : 0;
    for (std::size_t i = 0; i < sortMarks.size(); ++i)
        if (sortMarks[i]) sortMarks[i]->SetActive(i == sortIndex);
    if (emptyText) {
        const bool empty = !l.loading && l.rows.empty();
        emptyText->gameObject().SetActive(empty);
        if (empty) emptyText->SetText(frame::Localization::GetText(l.failure.empty() ? "No rooms here yet." : l.failure));
    }

    for (auto& row : rows_) {
        if (row) Destroy(row.get());
    }
    rows_.clear();
    if (!galleryParent) return;
    for (const SaveInfo& info : l.rows) {
        GameObject* row = Instantiate(galleryItem, galleryParent.get());
        if (!row) continue;
        // Recorded before the GalleryItem lookup, so a row without that component is still
        // destroyed by the next redraw.
        rows_.emplace_back(row);
        auto* item = row->GetComponent<GalleryItem>();
        if (!item) continue;
        if (item->author) item->author->SetText(info.authorName);
        if (item->title) item->title->SetText(info.title);
        if (item->downloadCount) item->downloadCount->SetText(std::to_string(info.downloads));
        if (item->button) {
            Ref<Gallery> self(this);
            // info is captured by value: the loop's reference points into the list's rows, which
            // can change before the click.
            item->button->onClick.AddListener([self, info] {
                if (self) self->OpenDetails(info);
            });
        }
        // The thumbnail belongs to the row: it ends when the row goes.
        Ref<Image> icon = item->icon;
        // The texture can arrive after a redraw has destroyed the row, hence the check on icon.
        // White replaces the placeholder colour set by the row's builder.
        item->StartSequence(GameApi::GetTexture(GalleryApi::ThumbnailUrl(info.id), [icon](std::shared_ptr<Texture2D> t) {
            if (icon) {
                icon->SetTexture(std::move(t));
                icon->SetColor(Color::white());
            }
        }));
    }
}

void Gallery::OpenDetails(const SaveInfo& info) {
    GameObject* view = Instantiate(itemDetailsTemplate, &gameObject().transform());
    if (!view) return;
    if (auto* details = view->GetComponent<GalleryFileDetails>()) details->Show(this, info, messageBox.get());
}

std::vector<GalleryItem*> Gallery::Rows() const {
    std::vector<GalleryItem*> items;
    for (const auto& row : rows_) {
        if (row) {
            if (auto* item = row->GetComponent<GalleryItem>()) items.push_back(item);
        }
    }
    return items;
}

}  // namespace qx::online
