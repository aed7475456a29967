#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Selectable.h"

namespace qx::content {

// The two looks of the game's interface. Menu: the game's own menus, pause screen and room
// overlays, dark and calm so the room behind stays the picture. Desktop: the in-game computer's
// system screens and app windows (a 1024 × 768 screen), light like a desktop operating system.
enum class UiStyle { Menu, Desktop };

// Colours of one style. Interactive colours come as a ColorBlock so a control's background can
// brighten when pointed at and darken when pressed (the drawn colour is the block's, the image
// itself stays white).
struct UiPalette {
    platform::Color scrim;          // behind a modal dialog, over everything else
    platform::Color background;     // a screen's own background
    platform::Color panel;          // panels and window bodies
    platform::Color panelRaised;    // cards and rows on a panel
    platform::Color titleBar;
    platform::Color border;
    platform::Color shadow;
    platform::Color text;
    platform::Color textMuted;      // secondary lines, hints
    platform::Color textDisabled;
    platform::Color titleText;
    platform::Color accent;         // the one colour that says "this one"
    platform::Color accentText;     // text on accent
    platform::Color field;          // input fields, toggle boxes, slider tracks
    platform::Color fieldText;
    platform::Color placeholder;
    platform::Color success;
    platform::Color warning;
    platform::Color danger;
};

// Sizes of one style, in canvas units. Fonts sizes in the same units.
struct UiMetrics {
    platform::Vector2 referenceResolution;  // canvases of this style scale to fit it
    float spacing = 8;           // between neighbours
    float padding = 16;          // inside panels
    float radius = 10;           // corners of panels and buttons
    float smallRadius = 6;       // corners of fields, toggles, tabs
    float buttonHeight = 48;
    float buttonMinWidth = 160;
    float fieldHeight = 44;
    float rowHeight = 44;        // list rows
    float titleBarHeight = 48;
    float iconSize = 24;
    float toggleSize = 26;
    float sliderHeight = 28;
    float trackHeight = 6;
    float progressHeight = 12;
    float tabHeight = 40;
    float borderWidth = 1;
    int titleSize = 40;
    int headingSize = 26;
    int bodySize = 20;
    int smallSize = 16;
};

// Button colours by what the button does.
enum class ButtonRole {
    Primary,    // the action the screen is for (accent)
    Secondary,  // everything else
    Danger,     // deletes or quits
    Flat,       // no background until pointed at (toolbars, list actions)
};

// A style's colours and sizes, and the colour blocks its controls use.
struct Theme {
    UiStyle style = UiStyle::Menu;
    UiPalette colors;
    UiMetrics metrics;

    static const Theme& Get(UiStyle style);

    // Normal, pointed at, pressed, selected and disabled shades of a base colour.
    platform::Selectable::ColorBlock Shades(platform::Color base) const;
    platform::Selectable::ColorBlock Button(ButtonRole role) const;
    platform::Color ButtonText(ButtonRole role) const;
};

}  // namespace qx::content
