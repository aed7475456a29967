/*
 * Checks which window options the command line accepts: a refused line yields no value and fills
 * an error text that names the option.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using qx::app::CommandLine;

namespace {

TEST(CommandLineWindow, WindowSizesAreCheckedBeforeAnythingOpens) {
    // A side of 64 or 16384 is accepted and 63 is refused. The separator must be a lower-case x,
    // and a sign, a third number or a missing side is refused.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"1280x720", true},  {"64x64", true},     {"16384x16384", true}, {"63x720", false}, {"1280x", false},
                 {"x720", false},     {"-640x480", false}, {"640x480x2", false},  {"99999999999999x480", false},
                 {"640X480", false},  {"", false}};
    for (const auto& c : cases) {
        std::string error;
        auto cl = CommandLine::Parse({"--windowed", c.text}, error);
        EXPECT_EQ(cl.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_NE(error.find("--windowed"), std::string::npos) << c.text;
        }
    }
}

TEST(CommandLineWindow, AScreenshotNeedsAWindow) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({"--headless", "--screenshot", "a.png"}, error));
    EXPECT_NE(error.find("--screenshot needs a window"), std::string::npos);
    EXPECT_TRUE(CommandLine::Parse({"--screenshot", "a.png", "--windowed", "320x200"}, error));
}

}  // namespace
