/*
 * Lets the user choose a file from the boot drive and passes it to a callback. SelectFile collects
 * the matching files and adds one row for each in the same order, so Select can use the row number
 * as an index into `files`. Select and Cancel both hide the dialog and drop the callback.
 */
#include "component/software/os/OpenDialog.h"

#include "component/Storage.h"
#include "component/software/File.h"
#include "component/software/os/FileManager.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "ui/ListView.h"

namespace qx::component::software::os {

using namespace qx::platform;

void OpenDialog::Bind() {
    if (selectionChanged_.active() || !listView) return;
    selectionChanged_ = listView->SelectedIndexChanged.Subscribe([this](int index) {
        if (Button* button = selectButton.get()) button->SetInteractable(index >= 0);
    });
}

void OpenDialog::SelectFile(const std::string& extension, std::function<void(std::shared_ptr<software::File>)> selected) {
    Bind();
    // Opening the dialog again before a choice replaces the earlier request, whose callback is
    // then never called.
    fileSelected = std::move(selected);
    files.clear();
    if (ui::ListView* list = listView.get()) list->Clear();
    // Without a system or a boot drive the dialog still opens, with an empty list.
    if (OperatingSystem* os = system.get()) {
        if (Storage* boot = os->FileManager().Drive(0)) {
            for (const auto& file : boot->files) {
                if (!file || file->hidden) continue;
                if (extension != kAnyKind && file->Extension() != extension) continue;
                // Shared ownership keeps a listed file alive even if it is deleted from the drive
                // while the dialog is open.
                files.push_back(file);
            }
        }
    }
    if (ui::ListView* list = listView.get()) {
        for (const auto& file : files) list->Add({file->path, nullptr});
    }
    if (Button* button = selectButton.get()) button->SetInteractable(listView && listView->SelectedIndex() >= 0);
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
}

void OpenDialog::Select() {
    const int index = listView ? listView->SelectedIndex() : -1;
    // Hidden before the call: the receiver may open the dialog again.
    gameObject().SetActive(false);
    // Taken out and cleared before the call, so a callback stored by reopening the dialog
    // survives. The file is passed by value, so the receiver keeps it even when reopening clears
    // `files`.
    auto selected = std::move(fileSelected);
    fileSelected = nullptr;
    if (index >= 0 && index < static_cast<int>(files.size()) && selected) selected(files[static_cast<std::size_t>(index)]);
}

void OpenDialog::Cancel() {
    // The caller is not told of a cancel; dropping the callback also releases whatever it
    // captured.
    fileSelected = nullptr;
    gameObject().SetActive(false);
}

}  // namespace qx::component::software::os
