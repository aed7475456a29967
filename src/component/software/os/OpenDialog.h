#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
}
namespace qx::ui {
class ListView;
}
namespace qx::component::software {
class File;
}

namespace qx::component::software::os {

class OperatingSystem;

// The system's open dialog: lists the boot drive's visible files of one kind (or of every kind,
// "*") by their whole path and hands the chosen one to the caller. Hidden files are never
// offered.
class OpenDialog : public platform::Component {
public:
    platform::Ref<OperatingSystem> system;
    platform::Ref<ui::ListView> listView;
    platform::Ref<platform::Button> selectButton;
    std::vector<std::shared_ptr<software::File>> files;  // the rows' files, in row order
    std::function<void(std::shared_ptr<software::File>)> fileSelected;

    static constexpr const char* kAnyKind = "*";

    void SelectFile(const std::string& extension, std::function<void(std::shared_ptr<software::File>)> fileSelected);
    void Select();
    void Cancel();

private:
    void Bind();
    platform::Subscription selectionChanged_;
};

}  // namespace qx::component::software::os
