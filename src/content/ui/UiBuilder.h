#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/ui/Theme.h"
#include "content/ui/UiSprites.h"
#include "platform/ui/InputField.h"

namespace qx::platform {
class Button;
class Canvas;
class Dropdown;
class GameObject;
class Image;
class LayoutElement;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace qx::platform

namespace qx::content {

// What a label says about itself: its size, weight and colour.
enum class TextRole { Title, Heading, Body, Muted, Small };

// Handles to the parts of built widgets, for wiring them up right after building (raw pointers:
// keep Ref<> to hold on to them longer).
struct UiWindow {
    platform::GameObject* root = nullptr;
    platform::Text* title = nullptr;
    platform::Button* close = nullptr;     // null when made without one
    platform::GameObject* content = nullptr;  // the body below the title bar, inside the padding
};
struct UiDialog {
    platform::GameObject* root = nullptr;     // the full-screen scrim that blocks what is behind
    platform::GameObject* frame = nullptr;    // the dialog itself, sized to what it holds
    platform::Text* title = nullptr;
    platform::Text* message = nullptr;
    platform::GameObject* buttons = nullptr;  // a row, right-aligned: AddDialogButton fills it
};
struct UiScrollList {
    platform::GameObject* root = nullptr;
    platform::ScrollRect* scroll = nullptr;
    platform::GameObject* content = nullptr;  // a column that grows with its rows
};
struct UiProgressBar {
    platform::GameObject* root = nullptr;
    platform::RectTransform* fill = nullptr;
};
struct UiTabRow {
    platform::GameObject* root = nullptr;
    platform::ToggleGroup* group = nullptr;
    std::vector<platform::Toggle*> tabs;
};

// Builds the game's interface in its look. Every menu, system screen and app window is made with
// these, so they look like one game:
//
//   UiBuilder ui(UiStyle::Menu);                     // or UiStyle::Desktop for the computer's screens
//   auto canvas = UiBuilder::MakeCanvas(UiStyle::Menu, "Main Menu");  // detached; GameObject::Attach it
//   GameObject& column = ui.AddColumn(*canvas, "Buttons");
//   ui.AddButton(column, "Play").onClick.AddListener(...);
//   ui.AddButton(column, "Quit", ButtonRole::Danger);
//
// Every Add… makes a child of `parent` (live or detached, as the parent is) on the parent's layer,
// with a RectTransform and a LayoutElement giving its preferred size, so it lines up in a column
// or a row; placed on its own it already has that size (set anchors and position as usual, or
// SetSize). Colours come from the theme: controls take their interaction shades as colour blocks
// on a white image, labels take their role's colour. To recolour a control afterwards, set its
// `colors` and then SetTargetGraphic again, which applies the block at once.
//
// - Canvases: MakeCanvas / SetUpCanvas scale to the style's reference resolution (1280 × 720 for
//   menus, 1024 × 768 for the computer's screen) on the interface layer.
// - Containers: AddPanel (rounded, optionally raised), AddColumn / AddRow (layout groups with the
//   theme's spacing; padding 0 unless given; FitToContent for one that stands on its own), AddSpacer, AddSeparator, AddScrollList (a masked
//   column that scrolls; AddListRow adds a clickable row), AddWindow (frame with a shadow, title
//   bar, optional close button and a padded content area), AddTitleBar, AddDialog (a modal frame
//   over a scrim, sized to its message; AddDialogButton), AddTabRow (toggles in a group, the
//   chosen one underlined).
// - Controls: AddLabel, AddButton (by role; a ThemedButton, whose label fades with it when it is
//   not interactable), AddIconButton, AddToggle (a check box with a label),
//   AddSlider, AddInputField (with placeholder and focus ring), AddDropdown, AddProgressBar
//   (SetProgress moves it), AddIcon.
class UiBuilder {
public:
    explicit UiBuilder(UiStyle style) : theme_(Theme::Get(style)) {}
    explicit UiBuilder(const Theme& theme) : theme_(theme) {}
    const Theme& theme() const { return theme_; }

    // --- Canvases ---------------------------------------------------------------------------
    // A detached screen-overlay canvas scaled for the style.
    static std::unique_ptr<platform::GameObject> MakeCanvas(UiStyle style, const std::string& name = "Canvas");
    // Adds (or sets up) the canvas of an object: scaling, the interface layer.
    static platform::Canvas& SetUpCanvas(platform::GameObject& go, UiStyle style);

    // --- Containers -------------------------------------------------------------------------
    platform::GameObject& AddPanel(platform::GameObject& parent, const std::string& name = "Panel", bool raised = false) const;
    // spacing < 0: the theme's; padding on every side.
    platform::GameObject& AddColumn(platform::GameObject& parent, const std::string& name = "Column", float spacing = -1,
                                    float padding = 0) const;
    platform::GameObject& AddRow(platform::GameObject& parent, const std::string& name = "Row", float spacing = -1,
                                 float padding = 0) const;
    // Sizes a column or row that is not inside another to what it holds (a ContentSizeFitter);
    // otherwise it keeps the size it is given, or stretches as anchored.
    static void FitToContent(platform::GameObject& go);
    // Takes whatever room is left in a column or row.
    platform::GameObject& AddSpacer(platform::GameObject& parent) const;
    platform::Image& AddSeparator(platform::GameObject& parent) const;
    UiScrollList AddScrollList(platform::GameObject& parent, const std::string& name = "List") const;
    platform::Button& AddListRow(const UiScrollList& list, const std::string& text) const;
    // A detached row template for a ListView: a clear button over a rounded highlight (its
    // graphic, in `highlight`) and a left-aligned label (its text, in the child "Text").
    std::unique_ptr<platform::GameObject> MakeListViewRow(const std::string& name, platform::Color highlight) const;
    UiWindow AddWindow(platform::GameObject& parent, const std::string& title, platform::Vector2 size, bool closable = true) const;
    // A bar across the top of parent, title on the left; null close when not closable.
    platform::GameObject& AddTitleBar(platform::GameObject& parent, const std::string& title, bool closable,
                                      platform::Text** titleOut = nullptr, platform::Button** closeOut = nullptr) const;
    // Put it on the canvas's root: the scrim covers the whole canvas, above its other parts.
    UiDialog AddDialog(platform::GameObject& canvasRoot, const std::string& title, const std::string& message) const;
    platform::Button& AddDialogButton(const UiDialog& dialog, const std::string& label, ButtonRole role = ButtonRole::Primary) const;
    UiTabRow AddTabRow(platform::GameObject& parent, const std::vector<std::string>& labels, int selected = 0) const;

    // --- Controls ---------------------------------------------------------------------------
    platform::Text& AddLabel(platform::GameObject& parent, const std::string& text, TextRole role = TextRole::Body) const;
    platform::Button& AddButton(platform::GameObject& parent, const std::string& label, ButtonRole role = ButtonRole::Primary) const;
    platform::Button& AddIconButton(platform::GameObject& parent, UiIcon icon, ButtonRole role = ButtonRole::Flat) const;
    platform::Image& AddIcon(platform::GameObject& parent, UiIcon icon, platform::Color color) const;
    platform::Toggle& AddToggle(platform::GameObject& parent, const std::string& label, bool on = false) const;
    platform::Slider& AddSlider(platform::GameObject& parent, float min = 0, float max = 1, float value = 0) const;
    platform::InputField& AddInputField(platform::GameObject& parent, const std::string& placeholder,
                                        platform::InputField::ContentType type = platform::InputField::ContentType::Standard) const;
    platform::Dropdown& AddDropdown(platform::GameObject& parent, const std::vector<std::string>& options, int value = 0) const;
    UiProgressBar AddProgressBar(platform::GameObject& parent, float value = 0) const;
    static void SetProgress(const UiProgressBar& bar, float value);

    // --- Sizes ------------------------------------------------------------------------------
    // The preferred size in a column or row, and the rectangle's own size; < 0 leaves one alone.
    static platform::LayoutElement& SetSize(platform::GameObject& go, float width, float height);
    // How much of the spare room in a column or row it takes (0: none).
    static void SetFlexible(platform::GameObject& go, float width, float height);

private:
    // A child on the parent's layer with a RectTransform.
    static platform::GameObject& Child(platform::GameObject& parent, const std::string& name);
    platform::Image& Fill(platform::GameObject& go, std::shared_ptr<platform::Sprite> sprite, platform::Color color) const;
    platform::Text& TextIn(platform::GameObject& go, const std::string& text, int size, platform::Color color) const;
    // A stretched child image that traces the parent's rounded edge.
    platform::Image& AddOutline(platform::GameObject& parent, float radius, platform::Color color) const;
    void AddShadow(platform::GameObject& parent, float radius) const;
    float ShadowBlur() const;

    const Theme& theme_;
};

}  // namespace qx::content
