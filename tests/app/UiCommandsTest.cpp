/*
 * Drives the interface by script: listing visible text, tapping, typing, pressing keys and moving
 * focus, first on an overlay canvas and then on a world-space canvas named with "on". The tests
 * build buttons and fields, catch clicks and submits through listeners, and compare the printed
 * lines and error texts. The lookup that turns a name into a canvas is set globally, so the
 * harness removes it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/UiCommands.h"
#include "app/console/Console.h"
#include "app/console/CoreCommands.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiFixture.h"

using namespace qx::app;
using namespace qx::platform;
using qx::test::UiWorld;

namespace {

struct Harness : ConsoleHost {
    UiWorld world;
    std::vector<std::string> out;
    Console console{*this};
    Harness() {
        RegisterCoreCommands(console);
        RegisterUiCommands(console);
        console.SetOutput([this](const std::string& line) { out.push_back(line); });
    }
    // The board test's lookup captures that test's locals by reference, so it must not stay
    // registered after the test ends.
    ~Harness() override { SetBoardCanvasLookup(nullptr); }
    void AdvanceGame(double seconds, double frame) override { world.Advance(seconds, frame); }
    int Run(const std::string& script) {
        out.clear();
        return console.RunScript(script, Console::Options{});
    }
};

// The field gets two labels: its text, empty at first, and the placeholder, by which screen and
// focus know the field until something is typed.
InputField& Field(Component& parent, const std::string& placeholder, Vector2 position) {
    RectTransform& rt = UiWorld::Box(parent, placeholder, {0.5f, 0.5f}, {200, 30}, position);
    rt.gameObject().AddComponent<Image>();
    auto& field = rt.gameObject().AddComponent<InputField>();
    field.SetTextComponent(&UiWorld::Label(rt.gameObject(), ""));
    field.SetPlaceholder(&UiWorld::Label(rt.gameObject(), placeholder));
    return field;
}

}  // namespace

TEST(UiCommands, ScreenTapTypeKeyAndFocusOnTheOverlay) {
    Harness h;
    Canvas& canvas = h.world.MakeCanvas("Menu");
    // One label with a colour tag and a blank line inside it: screen drops both and prints two
    // lines, which brings the count below to 5.
    UiWorld::Label(UiWorld::Box(canvas, "Title", {0.5f, 1}, {400, 60}, {0, -40}).gameObject(), "<color=orange>Vex</color>lor\n\nMain Menu");
    Button& play = UiWorld::MakeButton(canvas, "Play", {0, 100});
    Button& quit = UiWorld::MakeButton(canvas, "Save & Exit", {0, -100});
    InputField& name = Field(canvas, "Room name", {0, 0});
    std::string submitted;
    name.onSubmit.AddListener([&](const std::string& t) { submitted = t; });
    int plays = 0, quits = 0;
    play.onClick.AddListener([&] { ++plays; });
    quit.onClick.AddListener([&] { ++quits; });

    EXPECT_EQ(h.Run("screen\nexpect-count 5\nexpect-line Vexlor\nexpect Save & Exit"), 0);
    // The lines run from the top of the canvas to the bottom, not in order of creation: the field
    // was made last but is listed between the two buttons.
    EXPECT_EQ(h.out, (std::vector<std::string>{"Vexlor", "Main Menu", "Play", "Room name", "Save & Exit"}));

    // A number after the text picks among the matches, counting from 1, so "tap Play 1" hits the
    // same button as "tap Play" and plays reaches 2.
    EXPECT_EQ(h.Run("tap Play\ntap \"Save & Exit\"\ntap Play 1"), 0);
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(h.world.engine().time().frameCount, 0u);  // taps do not advance the clock

    // TEXT is the rest of the line, its words joined by single spaces.
    EXPECT_EQ(h.Run("type My   Room\nkey Backspace\nkey m\nkey Enter\nscreen\nexpect-line My Roo"), 0);
    // The typed words become "My Room" and Backspace leaves "My Roo". key m adds no letter,
    // because it presses a key without entering text.
    EXPECT_EQ(submitted, "My Roo");

    // Once it holds text, the field is found by that text instead of its placeholder. The quotes
    // keep the two spaces that bare words would lose.
    EXPECT_EQ(h.Run("focus \"My Roo\"\ntype \"  !\""), 0);
    EXPECT_EQ(name.text(), "My Roo  !");

    struct Failure {
        const char* line;
        const char* error;
    };
    // Each line must print exactly one error. Without quotes, the & in Save & Exit lands where the
    // number is read. This test sets no canvas lookup, so the forms that name a board are unknown
    // commands here.
    const Failure failures[] = {
        {"tap Play 2", "error: nothing that takes clicks shows \"Play\" number 2"},
        {"tap Nothing", "error: nothing that takes clicks shows \"Nothing\""},
        {"tap Play 0", "error: N counts from 1"},
        {"tap Save & Exit", "error: '&' is not a whole number"},
        {"key Return", "error: unknown key Return"},
        {"focus Password", "error: no input field shows \"Password\""},
        {"tap Play on PC", "error: unknown command tap on BOARD"},
        {"screen PC", "error: unknown command screen on BOARD"},
    };
    for (const Failure& f : failures) {
        EXPECT_EQ(h.Run(f.line), 2) << f.line;
        EXPECT_EQ(h.out, std::vector<std::string>{f.error}) << f.line;
    }
}

TEST(UiCommands, AKeyTheInterfaceDoesNotUseReachesTheGameInTheNextFrame) {
    Harness h;
    h.world.MakeCanvas();
    EXPECT_EQ(h.Run("key Escape"), 0);
    bool cancelled = false;
    struct Watch : Component {
        bool* seen;
        explicit Watch(bool* s) : seen(s) {}
        // The result is or-ed in, so later frames of the same advance, where the button is no
        // longer newly down, do not wipe it out.
        void Update() override { *seen = *seen || Input::GetButtonDown("Cancel"); }
    };
    // The watcher joins after the key was sent, so it can see the press only if that is held over
    // until the next frame.
    h.world.Add<Watch>("Watch", &cancelled);
    EXPECT_EQ(h.Run("advance 0.05"), 0);
    EXPECT_TRUE(cancelled);
}

TEST(UiCommands, TheBoardVariantsActOnTheCanvasTheLookupGives) {
    Harness h;
    Canvas& overlay = h.world.MakeCanvas("Overlay");
    // Both canvases carry a button called OK, so the click count below shows that "on pc" reached
    // the right one.
    UiWorld::MakeButton(overlay, "OK", {0, 0});
    // A computer's screen: a world-space canvas in the room.
    Canvas& screen = h.world.MakeCanvas("Screen");
    screen.SetRenderMode(RenderMode::WorldSpace);
    screen.rectTransform().SetSizeDelta({800, 600});
    screen.transform().SetPosition({3, 1, 2});
    // At a scale of 0.001 the 800 by 600 canvas measures 0.8 by 0.6 units in the room.
    screen.transform().SetLocalScale({0.001f, 0.001f, 0.001f});
    Button& ok = UiWorld::MakeButton(screen, "OK", {0, -200});
    InputField& password = Field(screen, "Password", {0, 0});
    password.SetContentType(InputField::ContentType::Password);
    std::string submitted;
    password.onSubmit.AddListener([&](const std::string& t) { submitted = t; });
    int clicks = 0;
    ok.onClick.AddListener([&] { ++clicks; });
    // There are three answers: a canvas, nullptr for a board that shows nothing, and Fail for an
    // unknown name. No return follows Fail, so the lambda relies on Fail not returning.
    SetBoardCanvasLookup([&](CommandContext& c, const std::string& ref) -> Canvas* {
        if (ref == "pc") return &screen;
        if (ref == "off") return nullptr;
        c.Fail("unknown name " + ref);
    });

    EXPECT_EQ(h.Run("screen pc"), 0);
    EXPECT_EQ(h.out, (std::vector<std::string>{"Password", "OK"}));
    EXPECT_EQ(h.Run("tap OK on pc\nfocus Password on pc\ntype hunter2 on pc\nkey Enter on pc"), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(submitted, "hunter2");
    // The password has seven characters, so its field shows seven asterisks.
    EXPECT_EQ(h.Run("screen pc\nexpect-line *******"), 0);

    EXPECT_EQ(h.Run("key Enter on pc"), 0);  // Enter on the selected field edits it again
    // Tapping OK on the overlay takes the keyboard away from the board's field, so the key sent to
    // pc has nowhere to go.
    EXPECT_EQ(h.Run("tap OK\nkey Enter on pc"), 2);
    EXPECT_EQ(h.out.back(), "error: nothing on pc has the keyboard");
    EXPECT_EQ(h.Run("screen off"), 2);
    EXPECT_EQ(h.out, std::vector<std::string>{"error: off shows no screen"});
    EXPECT_EQ(h.Run("screen nope"), 2);
    EXPECT_EQ(h.out, std::vector<std::string>{"error: unknown name nope"});
}
