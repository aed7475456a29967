/*
 * Drives the print dialog for one picture. Show fills the previews and the list of paired devices
 * of the wanted type, and SelectIndexChanged then enables the buttons. Print and ViewSupply
 * connect to the chosen printer only when pressed, so a device that is listed may still be out of
 * reach. The dialog destroys its own object after printing or on Cancel.
 */
#include "component/software/os/PrintService.h"

#include <string>

#include "component/Printer.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "platform/core/Format.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/ListView.h"

namespace qx::component::software::os {

using namespace qx::platform;
using frame::Localization;

namespace {

// The preview of a grey print: each pixel's luminance.
std::shared_ptr<Texture2D> Grey(const Texture2D& source) {
    auto grey = Texture2D::Create(source.width(), source.height(), TextureFormat::RGBA32);
    std::vector<Color32> pixels = source.GetPixels32();
    for (Color32& p : pixels) {
        // The weights add up to 1000, so white stays 255 and the result fits a byte. Pure red
        // gives 255 * 299 / 1000 = 76. Alpha is kept.
        const auto l = static_cast<std::uint8_t>((p.r * 299 + p.g * 587 + p.b * 114) / 1000);
        p = Color32(l, l, l, p.a);
    }
    grey->SetPixels32(pixels);
    grey->filterMode = FilterMode::Point;
    grey->Apply();
    return grey;
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

void SetActive(const Ref<Image>& image, bool active) {
    if (Image* i = image.get()) i->gameObject().SetActive(active);
}

}  // namespace

bool PrintService::Printable() const { return tex && tex->width() == kPrintSize && tex->height() == kPrintSize; }

// Turns the selected row into a device by its index, so the rows and devices must keep the same
// order, as Show builds them. Null covers no system, no selection and a printer that cannot be
// reached.
template <class T>
T* PrintService::SelectedPrinter() const {
    OperatingSystem* system = os.get();
    const int index = printerListView ? printerListView->SelectedIndex() : -1;
    if (!system || index < 0 || index >= static_cast<int>(devices.size())) return nullptr;
    return system->ConnectDevice<T>(devices[static_cast<std::size_t>(index)].id);
}

void PrintService::Show(OperatingSystem& system, std::shared_ptr<Texture2D> picture) {
    os = &system;
    tex = std::move(picture);
    if (tex) {
        if (Image* image = colorImage.get()) image->SetTexture(tex);
        if (Image* image = grayscaleImage.get()) image->SetTexture(Grey(*tex));
    }
    SetGrayscale(grayscale);
    ShowCopies();
    // Filled before the selection handler is connected, so an index from the list already has its
    // device.
    devices.clear();
    for (DeviceDetail& device : system.ListInstalledDevices()) {
        if (device.type == deviceType) devices.push_back(std::move(device));
    }
    if (ui::ListView* list = printerListView.get()) {
        list->Clear();
        for (const DeviceDetail& device : devices) list->Add({device.name, nullptr});
        selectionChanged_ = list->SelectedIndexChanged.Subscribe([this](int index) { SelectIndexChanged(index); });
    }
    // The handler runs on changes only, so the buttons are set once here for the selection the
    // list starts with, or -1 for none.
    SelectIndexChanged(printerListView ? printerListView->SelectedIndex() : -1);
    SetActive(general, true);
    SetActive(supplyLevels, false);
}

void PrintService::SelectIndexChanged(int index) {
    const bool selected = index >= 0;
    if (Button* button = supplyButton.get()) button->SetInteractable(selected);
    // Printing needs both a selected printer and a picture of the right size; the supply view
    // needs only the printer.
    if (Printable()) {
        if (Button* button = printButton.get()) button->SetInteractable(selected);
        if (Text* alert = alertText.get()) alert->SetText("");
    } else {
        if (Button* button = printButton.get()) button->SetInteractable(false);
        if (Text* alert = alertText.get()) {
            alert->SetText(Format(Localization::GetText("Only supports {0}x{1} resolution"), kPrintSize, kPrintSize));
        }
    }
}

void PrintService::SetGrayscale(bool value) {
    grayscale = value;
    SetActive(colorImage, !grayscale);
    SetActive(grayscaleImage, grayscale);
}

void PrintService::ShowCopies() {
    if (Text* text = copiesText.get()) text->SetText(std::to_string(copies));
}

void PrintService::IncreasePaper() {
    // Stops at the largest value, as going past it would overflow a signed integer.
    if (copies < INT32_MAX) ++copies;
    ShowCopies();
}

void PrintService::DecreasePaper() {
    // At least one copy is always asked for.
    if (copies > 1) --copies;
    ShowCopies();
}

void PrintService::ConnectFailed() {
    if (OperatingSystem* system = os.get()) {
        system->ShowMessageBox(Localization::GetText("Error"), Localization::GetText("Unable to connect to device"));
    }
}

void PrintService::Print() {
    if (!Printable()) return;
    Printer* printer = SelectedPrinter<Printer>();
    // The dialog stays open after a failed connection, so the player can pick another printer or
    // try again.
    if (!printer) {
        ConnectFailed();
        return;
    }
    printer->PrintPicture(*tex, grayscale, copies);
    Destroy(&gameObject());
}

void PrintService::ViewSupply() {
    Printer* printer = SelectedPrinter<Printer>();
    if (!printer) {
        ConnectFailed();
        return;
    }
    // Gives the filled fraction: 30 left of 120 is 0.25. A total of zero gives 0 instead of a
    // division by zero.
    auto level = [](float remaining, float total) { return total > 0 ? remaining / total : 0.0f; };
    if (Slider* s = inkY.get()) s->SetValueWithoutNotify(level(printer->remainingInk.y, printer->totalInk.y));
    if (Slider* s = inkM.get()) s->SetValueWithoutNotify(level(printer->remainingInk.m, printer->totalInk.m));
    if (Slider* s = inkC.get()) s->SetValueWithoutNotify(level(printer->remainingInk.c, printer->totalInk.c));
    if (Slider* s = inkK.get()) s->SetValueWithoutNotify(level(printer->remainingInk.k, printer->totalInk.k));
    SetActive(general, false);
    SetActive(supplyLevels, true);
}

void PrintService::Back() {
    SetActive(general, true);
    SetActive(supplyLevels, false);
}

// Also called by the system's StopProcess, so an open dialog ends with the session.
void PrintService::Cancel() { Destroy(&gameObject()); }

}  // namespace qx::component::software::os
