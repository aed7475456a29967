/*
 * Links the details view of one gallery entry, and the report form opened from it, to the objects
 * that hold their state. Each Awake subscribes to its state object's events; Changed leads to
 * Redraw, and text typed in the details view goes back into the entry. Show passes in the entry's
 * data and the message box. Finished downloads go on to the main menu, and a report request
 * creates a ReportForm.
 */
#include "content/menu/online/GalleryFileDetails.h"

#include "content/menu/online/Gallery.h"
#include "frame/Localization.h"
#include "frame/MainMenu.h"
#include "online/GalleryEntry.h"
#include "online/GalleryReport.h"
#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "save/DataLoader.h"
#include "ui/ConfirmationDialog.h"
#include "ui/MessageBox.h"

namespace qx::online {

using namespace qx::platform;

namespace {
constexpr Color kFavourite{1, 0, 0, 1};
constexpr Color kNotFavourite{1, 1, 1, 1};

// A missing texture leaves the placeholder in place until a later redraw brings the picture; a
// texture already shown is not set again.
void ShowPicture(Image* image, const std::shared_ptr<Texture2D>& texture) {
    if (!image || !texture || image->texture() == texture) return;
    image->SetTexture(texture);
    image->SetColor(Color::white());
}
}  // namespace

void GalleryFileDetails::Awake() {
    if (!entry) return;
    subscriptions_.push_back(entry->Changed.Subscribe([this] { Redraw(); }));
    subscriptions_.push_back(entry->MessageShown.Subscribe([this](const std::string& text) { Say(text); }));
    // Uses nothing of the view itself. The loader is moved on to the main menu, and without a main
    // menu it is dropped.
    subscriptions_.push_back(entry->Downloaded.Subscribe([](std::shared_ptr<save_management::DataLoader> loader) {
        if (frame::MainMenu* menu = frame::MainMenu::Instance()) menu->LoadFile(std::move(loader));
    }));
    // The id sent with the event is ignored, because Report reads it from entry->info.
    subscriptions_.push_back(entry->ReportRequested.Subscribe([this](std::int32_t) { Report(); }));
    if (titleInput) {
        subscriptions_.push_back(titleInput->onValueChanged.Subscribe([this](const std::string& text) {
            if (entry) entry->titleText = text;
        }));
    }
    if (descriptionInput) {
        subscriptions_.push_back(descriptionInput->onValueChanged.Subscribe([this](const std::string& text) {
            if (entry) entry->descriptionText = text;
        }));
    }
}

// gallery and messageBox are stored before entry->Show, since a message raised from there goes
// through Say, which drops the text when no box is set.
void GalleryFileDetails::Show(Gallery* owner, const SaveInfo& info, ui::MessageBox* box) {
    gallery = owner;
    messageBox = box;
    gameObject().SetActive(true);
    if (authorControls) authorControls->SetActive(info.authorId.has_value());
    // Without an owner the entry gets a null list.
    if (entry) entry->Show(owner ? owner->list.get() : nullptr, info);
}

void GalleryFileDetails::Redraw() {
    const GalleryEntry& e = *entry;
    ShowPicture(icon.get(), e.icon);
    ShowPicture(authorAvatar.get(), e.authorAvatar);
    if (authorText) authorText->SetText(e.authorText);
    // Only differing text is written, so a redraw does not disturb typing that the entry already
    // holds.
    if (titleInput && titleInput->text() != e.titleText) titleInput->SetTextWithoutNotify(e.titleText);
    if (descriptionInput && descriptionInput->text() != e.descriptionText) descriptionInput->SetTextWithoutNotify(e.descriptionText);
    // Only the author edits, and only in edit mode.
    if (titleInput) titleInput->SetInteractable(e.editing);
    if (descriptionInput) descriptionInput->SetInteractable(e.editing);
    if (titleImage) titleImage->SetEnabled(e.editing);
    if (descriptionImage) descriptionImage->SetEnabled(e.editing);
    if (infoText) infoText->SetText(e.infoText);
    if (fav) fav->SetColor(e.favourite ? kFavourite : kNotFavourite);
    if (manage) manage->SetActive(e.manageVisible);
    // Edit and Apply swap places: exactly one of them is active, depending on the editing state.
    if (edit) edit->gameObject().SetActive(!e.editing);
    if (applyEdit) applyEdit->gameObject().SetActive(e.editing);
    if (download) download->gameObject().SetActive(e.downloadVisible);
    if (downloadBar) {
        if (Transform* panel = downloadBar->parent()) panel->gameObject().SetActive(e.downloadBarVisible);
        // The right anchor carries the progress: 0.4 makes the fill's anchors span the left 40% of
        // the panel. Clamping keeps it inside the panel.
        downloadBar->SetAnchors({0, 0}, {Mathf::Clamp01(e.downloadProgress), 1});
        downloadBar->SetAnchoredPosition({0, 0});
    }
    if (loading) loading->SetActive(e.loading);
}

void GalleryFileDetails::Say(const std::string& text) {
    if (messageBox) messageBox->Show(text);
}

// The dialog belongs to the gallery page, so without an owner nothing is asked and nothing is
// deleted. The callback holds a Ref to the entry because the view may be gone before the player
// confirms; confirming then does nothing.
void GalleryFileDetails::AskDeleteMessage() {
    Gallery* owner = gallery.get();
    if (!owner || !owner->deleteConfirmationDialog) return;
    Ref<GalleryEntry> target = entry;
    owner->deleteConfirmationDialog->Show([target] {
        if (target) target->Delete();
    });
}

void GalleryFileDetails::Report() {
    if (!entry) return;
    // The form becomes a sibling of this view, not its child, so destroying the view does not take
    // the form with it.
    Transform* parent = transform().parent();
    GameObject* form = Instantiate(reportForm, parent);
    if (!form) return;
    if (auto* view = form->GetComponent<ReportForm>()) view->Show(entry->info.id, messageBox.get());
}

void ReportForm::Awake() {
    if (!report) return;
    subscriptions_.push_back(report->Changed.Subscribe([this] { Redraw(); }));
    subscriptions_.push_back(report->MessageShown.Subscribe([this](const std::string& text) {
        if (messageBox) messageBox->Show(text);
    }));
    Redraw();
}

void ReportForm::Show(std::int32_t id, ui::MessageBox* box) {
    messageBox = box;
    if (report) report->Show(id);
}

// Passes the text on as typed; its length is not checked here.
void ReportForm::Submit() {
    if (report && reason) report->Submit(reason->text());
}

// Destroys the whole form object, so the GalleryReport on it goes too; each report starts with a
// new form.
void ReportForm::Close() { Destroy(&gameObject()); }

void ReportForm::Redraw() {
    if (!report) return;
    if (loading) loading->SetActive(report->loading);
    if (submit) submit->gameObject().SetActive(report->submitVisible);
}

}  // namespace qx::online
