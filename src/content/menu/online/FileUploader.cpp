/*
 * Connects the upload form to a GalleryUpload object that holds the title, description, consent
 * and loading state. Connect subscribes in both directions: edits in the form are written to that
 * object, and its Changed event makes Redraw copy the values back. Messages and page requests are
 * passed to the message box and the menu manager, and Show and Upload are handed straight on.
 */
#include "content/menu/online/FileUploader.h"

#include "frame/Localization.h"
#include "frame/MenuManager.h"
#include "online/GalleryUpload.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "ui/MessageBox.h"

namespace qx::online {

using namespace qx::platform;

void FileUploader::Connect() {
    // Without an upload object there is nothing to follow, and a filled list means the form is
    // already connected.
    if (!upload || !subscriptions_.empty()) return;
    // Set before the first Redraw, so the upload object has its fallback picture from the outset.
    upload->defaultThumbnail = defaultThumbnail;
    subscriptions_.push_back(upload->Changed.Subscribe([this] { Redraw(); }));
    subscriptions_.push_back(upload->MessageShown.Subscribe([this](const std::string& text) {
        if (!messageBox) return;
        // The two checks' texts are translated; the service's words and the success line are not.
        const bool check = text == GalleryUpload::kMustAgree || text == GalleryUpload::kTitleEmpty;
        messageBox->Show(check ? frame::Localization::GetText(text) : text);
    }));
    subscriptions_.push_back(upload->MenuRequested.Subscribe([this](const std::string& name) {
        if (menuManager) menuManager->ShowMenu(name);
    }));
    subscriptions_.push_back(upload->BackRequested.Subscribe([this] {
        if (menuManager) menuManager->Back();
    }));
    // Each input is optional; one that isn't set is left out and the others still work.
    if (titleInput) {
        subscriptions_.push_back(titleInput->onValueChanged.Subscribe([this](const std::string& text) {
            if (upload) upload->titleText = text;
        }));
    }
    if (descriptionInput) {
        subscriptions_.push_back(descriptionInput->onValueChanged.Subscribe([this](const std::string& text) {
            if (upload) upload->descriptionText = text;
        }));
    }
    if (agree) {
        subscriptions_.push_back(agree->onValueChanged.Subscribe([this](bool on) {
            if (upload) upload->agree = on;
        }));
    }
    // Brings the form in line with the state the upload object already holds, without waiting for
    // a change.
    Redraw();
}

void FileUploader::Show(const save_management::DataLoader& loader) {
    if (upload) upload->Show(loader);
}

void FileUploader::Upload() {
    if (upload) upload->Upload();
}

void FileUploader::Redraw() {
    // Needs upload to be set; Connect makes sure of it before subscribing and drawing.
    const GalleryUpload& u = *upload;
    // Writing without notifying keeps a redraw from coming back as an edit. The comparison spares
    // the field being typed in: after "abc" is typed, titleText is "abc" too, so the field isn't
    // touched.
    if (titleInput && titleInput->text() != u.titleText) titleInput->SetTextWithoutNotify(u.titleText);
    if (descriptionInput && descriptionInput->text() != u.descriptionText) descriptionInput->SetTextWithoutNotify(u.descriptionText);
    if (agree && agree->isOn() != u.agree) agree->SetIsOnWithoutNotify(u.agree);
    // With no thumbnail the last picture stays. White removes any tint from the image.
    if (thumbnail && u.thumbnail) {
        thumbnail->SetTexture(u.thumbnail);
        thumbnail->SetColor(Color::white());
    }
    if (loading) loading->SetActive(u.loading);
}

}  // namespace qx::online
