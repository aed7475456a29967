/*
 * Supplies the root object and the small parts that system screens are made of, and registers the
 * screens and app windows as templates. A screen starts with MakeRoot and is filled through Child,
 * Backdrop and Label; parents own what these add.
 */
#include "content/os/SystemScreens.h"

#include "component/software/os/Bios.h"
#include "component/software/os/Installer.h"
#include "component/software/os/OperatingSystem.h"
#include "content/apps/AppWindows.h"
#include "content/apps/DeviceAppWindows.h"
#include "content/apps/PictureWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/os/ScreenFit.h"
#include "frame/LocalizationText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;

namespace system_screen {

// Once attached, ScreenFit replaces these anchors and this size. On a 1920 by 1080 area the scale
// is min(1.875, 1.40625), which gives a root of about 1365 by 768 units.
std::unique_ptr<GameObject> MakeRoot(const std::string& name) {
    auto root = GameObject::Make<RectTransform>(name);
    root->SetLayer(Layers::kUI);
    auto& rt = static_cast<RectTransform&>(root->transform());
    // Anchored to every edge: handed to a screen with no extra size, it fills it exactly.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta(kSize);
    // Screens of every shape show it at a readable size.
    root->AddComponent<ScreenFit>().design = kSize;
    return root;
}

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject* go = parent.CreateChild<RectTransform>(name);
    go->SetLayer(Layers::kUI);
    return *go;
}

// Add it before the other parts, since later siblings are drawn over it.
Image& Backdrop(GameObject& parent, Color color) {
    GameObject& go = Child(parent, "Background");
    static_cast<RectTransform&>(go.transform()).Stretch();
    Image& image = go.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Text& Label(GameObject& parent, const std::string& key, int size, Color color) {
    GameObject& go = Child(parent, "Label");
    Text& text = go.AddComponent<Text>();
    // LocalizationText receives only the Text, so the key has to be stored as its text.
    text.SetText(key);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    go.AddComponent<frame::LocalizationText>().text = &text;
    return text;
}

}  // namespace system_screen

// Hands over builder functions without calling them; run it before a template is requested.
void RegisterSystemScreens() {
    RegisterTextEditorWindow();
    RegisterToolWindows();
    RegisterPictureWindows();
    RegisterDeviceAppWindows();
    RegisterMediaAppWindows();
    AppWindows::Register();
    Resources::Register(component::software::os::Bios::kTemplate, BuildBiosScreen);
    Resources::Register(component::software::os::Installer::kTemplate, BuildInstallerScreen);
    Resources::Register(component::software::os::OperatingSystem::kTemplate, BuildDesktopScreen);
}

}  // namespace qx::content
