/*
 * Builds small interface scenes for tests: constructing the world installs the event system on its
 * engine, and the helpers then hang canvases, rectangles, labels and buttons on new game objects.
 * The helpers stack on one another: a button is a box given an image, a button component and a
 * label child stretched over it. Except for the canvas, a helper needs an existing parent, so a
 * test makes its canvas first and works down from there.
 */
#pragma once

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/World.h"

namespace qx::test {

// A world with the interface running, on the headless 1280 × 720 screen.
class UiWorld : public World {
public:
    UiWorld() { platform::EventSystem::Install(engine()); }

    // The module pointer is dereferenced unchecked; this holds because the constructor has already
    // installed the event system.
    platform::EventSystem& events() { return *engine().GetModule<platform::EventSystem>(); }

    platform::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        platform::GameObject* go = platform::GameObject::Create<platform::RectTransform>(name);
        auto& canvas = go->AddComponent<platform::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A child rectangle anchored at one point of its parent.
    static platform::RectTransform& Box(platform::GameObject& parent, const std::string& name, platform::Vector2 anchor,
                                        platform::Vector2 size, platform::Vector2 position = {0, 0}) {
        platform::GameObject* go = parent.CreateChild<platform::RectTransform>(name);
        // The downcast is valid only because CreateChild was given RectTransform as the kind of
        // transform to make.
        auto& rt = static_cast<platform::RectTransform&>(go->transform());
        rt.Place(anchor, size, position);
        return rt;
    }
    static platform::RectTransform& Box(platform::Component& parent, const std::string& name, platform::Vector2 anchor,
                                        platform::Vector2 size, platform::Vector2 position = {0, 0}) {
        return Box(parent.gameObject(), name, anchor, size, position);
    }

    static platform::Text& Label(platform::GameObject& parent, const std::string& text) {
        platform::GameObject* go = parent.CreateChild<platform::RectTransform>("Text");
        // Stretched over the parent, so the label's layout area follows the parent's size.
        static_cast<platform::RectTransform&>(go->transform()).Stretch();
        auto& t = go->AddComponent<platform::Text>();
        t.SetText(text);
        return t;
    }

    // An image with a button and a label child, centred on `position` from the parent's middle.
    static platform::Button& MakeButton(platform::Component& parent, const std::string& label, platform::Vector2 position,
                                        platform::Vector2 size = {160, 40}) {
        auto& rt = Box(parent, label, {0.5f, 0.5f}, size, position);
        auto& image = rt.gameObject().AddComponent<platform::Image>();
        auto& button = rt.gameObject().AddComponent<platform::Button>();
        button.SetTargetGraphic(&image);
        Label(rt.gameObject(), label);
        return button;
    }

    // The middle of a rectangle in world space (screen pixels on overlay canvases).
    static platform::Vector2 Center(const platform::Component& c) {
        platform::Vector3 corners[4];
        static_cast<platform::RectTransform&>(c.transform()).GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle even of a rotated
        // rectangle: (0, 0) and (160, 40) give (80, 20).
        return platform::Vector2((corners[0] + corners[2]) * 0.5f);
    }
};

}  // namespace qx::test
