/*
 * Builds the room's on-screen interface in code and returns handles to the parts that change or
 * are clicked. The canvas holds two full-size layers, "Others" for normal play and "Focus" for
 * looking at a screen, so each can be shown or hidden as a whole. Nothing is connected here: the
 * caller attaches the buttons and fills in the texts.
 */
#include "content/RoomHud.h"

#include "content/ui/UiBuilder.h"
#include "content/ui/UiSprites.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;

namespace {

RectTransform& Rt(GameObject& go) { return *RectTransform::Of(go); }

// Takes over the parent's layer and stretches over its whole area, so children can anchor to the
// screen's corners.
GameObject& Layer(GameObject& parent, const char* name) {
    GameObject* go = parent.CreateChild<RectTransform>(name);
    go->SetLayer(parent.layer());
    Rt(*go).Stretch();
    return *go;
}

}  // namespace

RoomHud BuildRoomHud() {
    UiBuilder ui(UiStyle::Menu);
    const UiPalette& colors = ui.theme().colors;
    RoomHud hud;
    hud.canvas = GameObject::Attach(UiBuilder::MakeCanvas(UiStyle::Menu, "HUD"));
    GameObject& canvas = *hud.canvas;

    hud.others = &Layer(canvas, "Others");

    // The balance, top right.
    GameObject& balance = ui.AddPanel(*hud.others, "Balance", true);
    // With the pivot in the panel's own top right corner, the offset (-20, -20) leaves a gap of 20
    // units to both edges.
    Rt(balance).SetPivot({1, 1});
    Rt(balance).Place({1, 1}, {200, 52}, {-20, -20});
    hud.moneyText = &ui.AddLabel(balance, "2,000$", TextRole::Heading);
    Rt(hud.moneyText->gameObject()).Stretch(8);
    hud.moneyText->SetAlignment(TextAnchor::MiddleRight);
    hud.moneyText->SetColor(Color(0.55f, 0.93f, 0.55f));

    // The pause button, top left.
    hud.pauseButton = &ui.AddIconButton(*hud.others, UiIcon::Menu, ButtonRole::Secondary);
    hud.pauseButton->gameObject().SetName("Pause Button");
    Rt(hud.pauseButton->gameObject()).SetPivot({0, 1});
    Rt(hud.pauseButton->gameObject()).Place({0, 1}, {52, 52}, {20, -20});

    // Where the pointer acts when it is locked to the middle of the screen.
    GameObject& dot = *hud.others->CreateChild<RectTransform>("Crosshair");
    dot.SetLayer(canvas.layer());
    Image& mark = dot.AddComponent<Image>();
    mark.SetSprite(UiSprites::Circle());
    mark.SetColor(Color(1, 1, 1, 0.6f));
    // The dot lies exactly where the pointer acts, so as a raycast target it would catch the hits
    // itself.
    mark.SetRaycastTarget(false);
    Rt(dot).Place({0.5f, 0.5f}, {6, 6});

    // The notice line, low in the middle; empty and so invisible until something is said.
    hud.infoText = &ui.AddLabel(canvas, "", TextRole::Heading);
    hud.infoText->gameObject().SetName("Notice");
    hud.infoText->SetAlignment(TextAnchor::MiddleCenter);
    hud.infoText->SetSupportRichText(true);
    hud.infoText->SetColor(colors.text);
    hud.infoText->SetRaycastTarget(false);
    Rt(hud.infoText->gameObject()).Place({0.5f, 0.25f}, {1000, 120});

    // Focus on a screen: only a way back out.
    hud.focus = &Layer(canvas, "Focus");
    hud.focusExit = &ui.AddIconButton(*hud.focus, UiIcon::Close, ButtonRole::Secondary);
    hud.focusExit->gameObject().SetName("Exit Focus");
    Rt(hud.focusExit->gameObject()).SetPivot({1, 1});
    Rt(hud.focusExit->gameObject()).Place({1, 1}, {56, 56}, {-20, -20});
    // Starts hidden, as the room opens in normal play.
    hud.focus->SetActive(false);
    return hud;
}

}  // namespace qx::content
