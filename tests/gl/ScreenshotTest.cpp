// The game itself, run as a player or a script would run it, writing the frame after a script.
#include <cstdlib>
#include <fstream>

#include "gl/GlFixture.h"
#include "platform/storage/FileSystem.h"

using namespace qx::platform;

namespace {

class Screenshot : public qx::test::GlTest {
protected:
    int Run(const std::string& arguments) {
        // The game under the sanitizers would report the driver's allocations at exit as leaks.
        const std::string command = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + std::string(VEXLOR_EXECUTABLE) + " --data-dir " +
                                    qx::test::TempFolder("data") + " " + arguments + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(Screenshot, TheFrameAfterTheScriptIsWrittenAsAPicture) {
    const std::string folder = qx::test::TempFolder("shot");
    const std::string script = folder + "/look.vx", picture = folder + "/room.png";
    std::ofstream(script) << "advance 0.5\necho looked\n";
    ASSERT_EQ(Run("--windowed 320x180 --script " + script + " --screenshot " + picture), 0);
    auto bytes = FileSystem::ReadBytes(picture);
    ASSERT_TRUE(bytes);
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(*bytes));
    EXPECT_EQ(shot.width(), 320);
    EXPECT_EQ(shot.height(), 180);
    // The test room: lit, and not one flat colour.
    float lo = 1, hi = 0;
    for (int y = 10; y < 180; y += 20) {
        for (int x = 10; x < 320; x += 20) {
            const float b = Brightness(shot.GetPixel(x, y));
            lo = std::min(lo, b);
            hi = std::max(hi, b);
        }
    }
    EXPECT_GT(hi, 0.4f);
    EXPECT_GT(hi - lo, 0.2f);
}

TEST_F(Screenshot, WithoutAWindowThereIsNoScreenshot) {
    const std::string picture = qx::test::TempFolder("shot") + "/none.png";
    EXPECT_EQ(Run("--headless --screenshot " + picture), 3);
    EXPECT_FALSE(FileSystem::Exists(picture));
}

}  // namespace
