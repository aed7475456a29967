/*
 * Checks that Screen keeps a chosen resolution as a fraction of the window, so the size follows
 * when the window changes.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"

using namespace qx::platform;

namespace {

// The screen is the process's; each test puts it back.
struct ScreenState : ::testing::Test {
    void TearDown() override {
        // The window goes first: the resolution is measured against it, and 1280 of 1280 restores
        // a scale of 1.
        Screen::SetWindowState(1280, 720, {1280, 720, 60}, 96, false);
        Screen::SetResolution(1280, 720, false);
    }
};

TEST_F(ScreenState, AResolutionIsAScaleOfTheWindowThatSurvivesResizing) {
    Screen::SetWindowState(1000, 500, {1920, 1080, 60}, 96, false);
    EXPECT_EQ(Screen::width(), 1000);
    // 500 of 1000 is a scale of 0.5, so a 2000 by 1000 window gives 1000 by 500.
    Screen::SetResolution(500, 250, true);
    EXPECT_EQ(Screen::width(), 500);
    EXPECT_EQ(Screen::height(), 250);
    Screen::SetWindowState(2000, 1000, {1920, 1080, 60}, 96, false);
    EXPECT_EQ(Screen::width(), 1000) << "half the new size";
    EXPECT_EQ(Screen::height(), 500);
    Screen::SetResolution(2000, 1000, true);
    EXPECT_EQ(Screen::width(), 2000) << "the native size again";
    EXPECT_FALSE(Screen::fullScreenRequested()) << "a resolution choice leaves the window's mode alone";
    EXPECT_EQ(Screen::currentResolution().width, 1920);
}

TEST_F(ScreenState, SizesStayPositive) {
    Screen::SetResolution(0, -5, false);
    EXPECT_GE(Screen::width(), 1);
    EXPECT_GE(Screen::height(), 1);
}

}  // namespace
