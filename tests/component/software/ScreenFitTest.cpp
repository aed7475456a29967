/*
 * Checks that a system's screen is laid out at its design size and scaled to fit monitors of other
 * shapes. An installer is placed under a screen area of a given size, and after two frames its own
 * layout size is compared with the expected one. A button's corners are then converted into the
 * area's units to see that it stays on the screen.
 */
#include <gtest/gtest.h>

#include "SystemRig.h"
#include "component/software/os/Installer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace qx;
using component::software::os::Installer;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

namespace {

// The rectangle of an element in the area's own units.
platform::Rect InArea(RectTransform& area, GameObject& element) {
    Vector3 c[4];
    static_cast<RectTransform&>(element.transform()).GetWorldCorners(c);
    // Corners 0 and 2 are opposite ones, enough for an unrotated rectangle. Going through world
    // space takes the system's scale into account.
    const Vector3 lo = area.InverseTransformPoint(c[0]), hi = area.InverseTransformPoint(c[2]);
    return platform::Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace

TEST(ScreenFit, ASystemKeepsItsDesignSizeOnScreensOfOtherShapes) {
    test::SystemWorld world;
    // Wider than 4:3 and smaller (a monitor's panel), narrower (a tall display), and the design.
    struct Case {
        Vector2 screen, layout;
    };
    // The smaller of width / 1024 and height / 768 sets the scale. For 800x468 that is 468 / 768,
    // about 0.61, so the layout is about 1313x768; for 512x768 it is 0.5, giving 1024x1536.
    for (const Case& c : {Case{{800, 468}, {800 * 768 / 468.0f, 768}}, Case{{512, 768}, {1024, 1536}},
                          Case{{1024, 768}, {1024, 768}}}) {
        GameObject* area = GameObject::Create<RectTransform>("Screen");
        auto& areaRect = static_cast<RectTransform&>(area->transform());
        areaRect.SetSizeDelta(c.screen);
        GameObject* system = world.engine().Instantiate(*platform::Resources::Load(Installer::kTemplate), &area->transform());
        Installer& installer = *system->GetComponent<Installer>();
        installer.Information();
        world.Frame();
        world.Frame();
        const platform::Rect layout = static_cast<RectTransform&>(system->transform()).rect();
        EXPECT_NEAR(layout.width, c.layout.x, 0.5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(layout.height, c.layout.y, 0.5f) << c.screen.x << "x" << c.screen.y;
        // The drive choice's button lies within the screen, however it is shaped.
        const platform::Rect button = InArea(areaRect, installer.informationNextButton->gameObject());
        const platform::Rect screen = areaRect.rect();
        EXPECT_GE(button.xMin(), screen.xMin() - 0.5f);
        EXPECT_LE(button.xMax(), screen.xMax() + 0.5f);
        EXPECT_GE(button.yMin(), screen.yMin() - 0.5f);
        EXPECT_LE(button.yMax(), screen.yMax() + 0.5f);
        // The frame lets the destruction take effect before the next case builds its screen.
        platform::Destroy(area);
        world.Frame();
    }
}
