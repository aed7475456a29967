#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "component/software/os/WirelessDeviceList.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Texture2D;
}  // namespace qx::platform
namespace qx::ui {
class ListView;
}

namespace qx::component::software::os {

class OperatingSystem;

// The print dialog, made afresh for each picture (OperatingSystem::PrintPicture) and destroyed
// when it prints or is cancelled. It lists the paired printers, lets the player choose colour or
// grey and the number of copies, shows a printer's ink levels, and sends the picture. Printers
// take pictures of exactly kPrintSize × kPrintSize pixels; any other picture cannot be printed
// and the dialog says so.
class PrintService : public platform::Component {
public:
    static constexpr int kPrintSize = 32;

    platform::Ref<platform::GameObject> general;       // the printer choice
    platform::Ref<platform::GameObject> supplyLevels;  // the ink levels
    platform::Ref<platform::Text> alertText;
    platform::Ref<ui::ListView> printerListView;
    platform::Ref<platform::Text> copiesText;
    platform::Ref<platform::Slider> inkY, inkM, inkC, inkK;
    platform::Ref<platform::Button> printButton, supplyButton;
    platform::Ref<platform::Image> colorImage, grayscaleImage;  // the previews
    std::shared_ptr<platform::Texture2D> tex;
    int copies = 1;
    bool grayscale = false;
    platform::Ref<OperatingSystem> os;
    std::vector<DeviceDetail> devices;
    std::int32_t deviceType = 1;  // printers

    void Show(OperatingSystem& os, std::shared_ptr<platform::Texture2D> tex);
    void SelectIndexChanged(int index);
    void SetGrayscale(bool grayscale);
    void IncreasePaper();
    void DecreasePaper();
    void Print();
    void ViewSupply();
    void Back();
    void Cancel();

    bool Printable() const;

private:
    template <class T>
    T* SelectedPrinter() const;
    void ShowCopies();
    void ConnectFailed();

    platform::Subscription selectionChanged_;
};

}  // namespace qx::component::software::os
