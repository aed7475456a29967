/*
 * Holds two fixed looks, a dark menu and a light, denser desktop, and derives button colours from
 * them. Get hands out a shared theme by style; Button then picks a base colour for the role and
 * Shades works out the hovered, pressed and disabled versions from it. ButtonText has to stay in
 * step with Button, since it chooses the ink that is read on that fill.
 */
#include "content/ui/Theme.h"

namespace qx::content {
namespace {

using platform::Color;

// Splits 0xRRGGBB into channels from 0 to 1: 0x2F8CFF gives 47/255, 140/255 and 255/255, about
// 0.18, 0.55 and 1. Alpha is passed separately.
constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Blends the colour only and keeps the alpha of `a`, so shading a translucent base does not make
// it more opaque.
Color Mix(Color a, Color b, float t) {
    Color c = Color::Lerp(a, b, t);
    c.a = a.a;
    return c;
}

// The weights add up to 1, so black gives 0 and white 1. They are applied to the channels as
// stored, with no gamma conversion.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

Theme MakeMenu() {
    Theme t;
    t.style = UiStyle::Menu;
    UiPalette& c = t.colors;
    c.scrim = Hex(0x05070C, 0.72f);
    c.background = Hex(0x12151C);
    c.panel = Hex(0x1B1F29, 0.97f);
    c.panelRaised = Hex(0x252B38);
    c.titleBar = Hex(0x1F2430, 0.97f);
    c.border = Hex(0x343C4C);
    c.shadow = Hex(0x000000, 0.55f);
    c.text = Hex(0xEEF1F6);
    c.textMuted = Hex(0x9AA4B5);
    c.textDisabled = Hex(0x5B6372);
    c.titleText = Hex(0xFFFFFF);
    c.accent = Hex(0x2F8CFF);
    c.accentText = Hex(0xFFFFFF);
    c.field = Hex(0x11151D);
    c.fieldText = Hex(0xEEF1F6);
    c.placeholder = Hex(0x6B7385);
    c.success = Hex(0x4ADE80);
    c.warning = Hex(0xFBBF24);
    c.danger = Hex(0xF05252);
    UiMetrics& m = t.metrics;
    m.referenceResolution = {1280, 720};
    m.spacing = 10;
    m.padding = 20;
    m.radius = 12;
    m.smallRadius = 8;
    m.buttonHeight = 52;
    m.buttonMinWidth = 200;
    m.fieldHeight = 48;
    m.rowHeight = 48;
    m.titleBarHeight = 60;
    m.iconSize = 24;
    m.toggleSize = 28;
    m.sliderHeight = 32;
    m.trackHeight = 6;
    m.progressHeight = 10;
    m.tabHeight = 44;
    m.borderWidth = 1;
    m.titleSize = 40;
    m.headingSize = 26;
    m.bodySize = 20;
    m.smallSize = 16;
    return t;
}

// Sets the same fields as MakeMenu, so a field added to one needs a value in the other. Sizes are
// tighter here: a button is 30 high against 52, and body text 14 against 20.
Theme MakeDesktop() {
    Theme t;
    t.style = UiStyle::Desktop;
    UiPalette& c = t.colors;
    c.scrim = Hex(0x0C1118, 0.35f);
    c.background = Hex(0xE9EDF2);
    c.panel = Hex(0xFFFFFF);
    c.panelRaised = Hex(0xF4F6F9);
    c.titleBar = Hex(0xEEF1F5);
    c.border = Hex(0xC5CCD6);
    c.shadow = Hex(0x0A1422, 0.28f);
    c.text = Hex(0x1D232B);
    c.textMuted = Hex(0x5E6875);
    c.textDisabled = Hex(0xA2A9B3);
    c.titleText = Hex(0x1D232B);
    c.accent = Hex(0x2563EB);
    c.accentText = Hex(0xFFFFFF);
    c.field = Hex(0xFFFFFF);
    c.fieldText = Hex(0x1D232B);
    c.placeholder = Hex(0x8A939F);
    c.success = Hex(0x16A34A);
    c.warning = Hex(0xD97706);
    c.danger = Hex(0xDC2626);
    UiMetrics& m = t.metrics;
    m.referenceResolution = {1024, 768};
    m.spacing = 6;
    m.padding = 12;
    m.radius = 6;
    m.smallRadius = 4;
    m.buttonHeight = 30;
    m.buttonMinWidth = 88;
    m.fieldHeight = 28;
    m.rowHeight = 28;
    m.titleBarHeight = 32;
    m.iconSize = 16;
    m.toggleSize = 18;
    m.sliderHeight = 20;
    m.trackHeight = 4;
    m.progressHeight = 8;
    m.tabHeight = 28;
    m.borderWidth = 1;
    m.titleSize = 22;
    m.headingSize = 16;
    m.bodySize = 14;
    m.smallSize = 12;
    return t;
}

}  // namespace

// Both themes are built on the first call and live until the program ends, so callers may keep the
// reference. A style other than Desktop gets the menu theme.
const Theme& Theme::Get(UiStyle style) {
    static const Theme menu = MakeMenu();
    static const Theme desktop = MakeDesktop();
    return style == UiStyle::Desktop ? desktop : menu;
}

platform::Selectable::ColorBlock Theme::Shades(Color base) const {
    platform::Selectable::ColorBlock b;
    // Light colours darken when pointed at, dark ones light up: either way the change shows.
    const bool light = Luminance(base) > 0.75f;
    // The menu accent has a luminance of about 0.50, so it moves 12% towards white when
    // highlighted; the desktop's secondary fill, at about 0.95, moves 6% towards black.
    const Color toward = light ? Color::black() : Color::white();
    b.normalColor = base;
    b.highlightedColor = Mix(base, toward, light ? 0.06f : 0.12f);
    b.selectedColor = b.highlightedColor;
    // Pressing darkens in both cases, so on a dark base it moves the opposite way from
    // highlighting and the two states stay distinct.
    b.pressedColor = Mix(base, Color::black(), light ? 0.14f : 0.22f);
    // Faded into what is behind, so a disabled control recedes on dark and light screens alike.
    b.disabledColor = Mix(base, Color(0.5f, 0.5f, 0.5f), 0.3f);
    // Set after Mix, which has just carried the base's full alpha over.
    b.disabledColor.a = base.a * 0.35f;
    b.fadeDuration = 0.08f;
    return b;
}

platform::Selectable::ColorBlock Theme::Button(ButtonRole role) const {
    switch (role) {
        case ButtonRole::Primary: return Shades(colors.accent);
        case ButtonRole::Danger: return Shades(colors.danger);
        case ButtonRole::Secondary:
            // This neutral fill is chosen by style here and not read from the palette, so editing
            // the palette does not change it.
            return Shades(style == UiStyle::Menu ? Hex(0x2C3342) : Hex(0xF1F3F6));
        // Built by hand because Shades keeps the base's alpha, and a fully transparent base would
        // stay invisible when highlighted. The states share the text colour's channels and differ
        // only in alpha, from 0 through 0.08 to 0.16.
        case ButtonRole::Flat: {
            platform::Selectable::ColorBlock b;
            Color ink = colors.text;
            b.normalColor = Color(ink.r, ink.g, ink.b, 0);
            b.highlightedColor = Color(ink.r, ink.g, ink.b, 0.08f);
            b.selectedColor = b.highlightedColor;
            b.pressedColor = Color(ink.r, ink.g, ink.b, 0.16f);
            b.disabledColor = Color(ink.r, ink.g, ink.b, 0);
            b.fadeDuration = 0.08f;
            return b;
        }
    }
    // Reached only by a role value that matches none of the cases; it is drawn like Primary,
    // though ButtonText would give it the ordinary text colour.
    return Shades(colors.accent);
}

Color Theme::ButtonText(ButtonRole role) const {
    return role == ButtonRole::Primary || role == ButtonRole::Danger ? colors.accentText : colors.text;
}

}  // namespace qx::content
