/*
 * Walks the assembly guide through its steps on a simulated computer, then checks how its panel
 * changes and how a separate tip opens and closes. The guide polls the state of the board and
 * case, so tests fit or pull parts and then let time pass before reading the step and its text.
 * Steps are numbered from 0 in code and from 1 on screen. The long test is one continuous build:
 * each stage needs the parts fitted in the stages before it. The panel test skips polling and
 * calls ShowStep directly.
 */
#include <gtest/gtest.h>

#include "Computer.h"
#include "frame/Tutorial.h"
#include "frame/TutorialTip.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

using namespace qx;
using namespace qx::platform;
using test::Computer;

namespace {

// The tutorial's room: a computer on a board, a case beside it with a board slot, a drive bay
// and a supply bay, and the guide watching both.
struct TutorialRoom {
    // The world is declared before the computer because the computer is built from it; members are
    // also destroyed in reverse order, so the world outlives it.
    test::World world;
    Computer pc{world};
    component::Case* box = nullptr;
    frame::Tutorial* guide = nullptr;
    Text* current = nullptr;
    Text* last = nullptr;
    GameObject* panel = nullptr;
    GameObject* start = nullptr;

    TutorialRoom() {
        test::MakeMain();
        auto [go, c] = test::Detached<component::Case>("Case", "Case", {-3, 0.5f, 0}, {0.2f, 0.4f, 0.4f}, 5);
        // Kinematic, so the case hangs where it was placed and the slots do not move while parts
        // are fitted.
        go->GetComponent<Rigidbody>()->SetIsKinematic(true);
        c->motherboard = &test::AddSlot(*go, "Board Slot", "Motherboard", {0, 0.3f, 0}, {0.3f, 0.05f, 0.3f});
        c->external.drive.emplace_back(&test::AddSlot(*go, "Drive Bay", "Drive", {0, -0.1f, 0.1f}, {0.1f, 0.05f, 0.1f}));
        c->external.supply.emplace_back(&test::AddSlot(*go, "Supply Bay", "Supply", {0, -0.15f, -0.1f}, {0.15f, 0.1f, 0.15f}));
        box = c;
        test::Live(std::move(go));

        GameObject* ui = world.Create("Guide");
        guide = &ui->AddComponent<frame::Tutorial>();
        current = &world.Create("Current")->AddComponent<Text>();
        last = &world.Create("Last")->AddComponent<Text>();
        panel = world.Create("Panel");
        // The panel starts hidden, so a test can see that starting the tutorial is what shows it.
        panel->SetActive(false);
        start = world.Create("Start");
        guide->currentText = current;
        guide->lastText = last;
        guide->tutorial = panel;
        guide->startButton = start;
        guide->motherboard = &pc.board;
        guide->targetCase = box;
        world.Frame();
    }

    // Puts the item straight into the slot, with no player handling, and runs one frame. The
    // guide's own check may come later, so callers follow up with Tick.
    void Fit(world::Item& item, component::HardwareSlot& slot) {
        slot.SetComponent(item);
        world.Frame();
    }
    // Any name other than "board" or "drive" gives the supply bay, so a misspelt group is not
    // reported.
    component::HardwareSlot& CaseSlot(const char* group) {
        if (std::string_view(group) == "board") return *box->motherboard;
        return std::string_view(group) == "drive" ? *box->external.drive[0] : *box->external.supply[0];
    }
    // Two checks' worth of time.
    void Tick() { world.Advance(1.0); }
};

}  // namespace

TEST(Tutorial, NothingShowsBeforeItStartsAndThenTheFirstUnfinishedStepShows) {
    TutorialRoom room;
    room.Tick();
    EXPECT_EQ(room.current->text(), "");
    // The value -1 means that no step has been shown yet.
    EXPECT_EQ(room.guide->currentStep, -1);

    room.guide->StartTutorial();
    EXPECT_FALSE(room.start->activeSelf());
    EXPECT_TRUE(room.panel->activeSelf());
    room.Tick();
    EXPECT_EQ(room.guide->currentStep, 0);
    EXPECT_EQ(room.current->text(),
              "<b>Step 1: Assembly</b>\nInstall the following components into the case (ATX)\n"
              "\u25CF Motherboard (Micro-ATX)\n\u25CF Storage\n\u25CF Power Supply");

    room.Fit(room.pc.board, room.CaseSlot("board"));
    room.Tick();
    // A finished line turns lime with a check mark. Including the start of the storage line in the
    // search proves that this line is still plain.
    EXPECT_NE(room.current->text().find("<color=lime>\u2714\uFE0F Motherboard (Micro-ATX)</color>\n\u25CF Storage"),
              std::string::npos);
}

TEST(Tutorial, StepsFollowTheAssemblyBackAndForthAndStopChangingOnceCompleted) {
    TutorialRoom room;
    room.guide->StartTutorial();
    room.Fit(room.pc.board, room.CaseSlot("board"));
    component::Storage& drive = room.pc.MakeDrive();
    drive.capacity = 1000;
    room.Fit(drive, room.CaseSlot("drive"));
    auto& supply = test::MakePart<component::Supply>("Supply", "Supply", room.pc.Aside(), {0.1f, 0.1f, 0.1f}, 300, 1);
    room.Fit(supply, room.CaseSlot("supply"));
    room.Tick();
    // Board, drive and supply are all in the case now, which completes step 0.
    EXPECT_EQ(room.guide->currentStep, 1);

    component::CPU& cpu = room.pc.AddCPU();
    room.pc.AddCooler();
    room.pc.AddRAM();
    room.Tick();
    // Processor, cooler and memory together finish the second step; the text below therefore
    // carries the number 3.
    EXPECT_EQ(room.guide->currentStep, 2);
    EXPECT_EQ(room.current->text(),
              "<b>Step 3: Boot Preparation</b>\n\u25CF Connect the monitor to the motherboard\n"
              "\u25CF Plug the flash drive with the installer into the motherboard");
    test::Pull(cpu);
    room.Tick();
    EXPECT_EQ(room.guide->currentStep, 1) << "taking the processor out goes back a step";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(room.last->text().rfind("<b>Step 3", 0), 0u) << "the step left is kept for the change";
    // The list still holds the processor that was pulled. Clearing it makes the replacement number
    // 0, which the end of the test relies on.
    room.pc.cpus.clear();
    room.pc.AddCPU();

    GameObject* screen = room.world.Create("Screen");
    room.pc.board.ConnectMonitor(screen->AddComponent<test::TestDisplay>());
    // A plain hardware part in the first USB slot is enough to complete the flash drive line.
    auto& stick = test::MakePart<component::Hardware>("USB", "USB", room.pc.Aside(), {0.02f, 0.01f, 0.05f});
    room.Fit(stick, *room.pc.board.external.usb[0]);
    room.Tick();
    EXPECT_EQ(room.guide->currentStep, 3);

    room.pc.board.Switch();
    ASSERT_TRUE(room.pc.board.Running());
    // The file has the path of the system but the wrong content, which shows that the guide looks
    // at more than its existence.
    drive.Write("System/boot.bin", "not the system");
    room.Tick();
    EXPECT_EQ(room.guide->currentStep, 3) << "a running board without an installed system";
    EXPECT_EQ(room.current->text(),
              "<b>Step 4: Operating System Installation</b>\n<color=lime>\u2714\uFE0F Start the computer</color>\n"
              "\u25CF Install the operating system on an empty disk");

    drive.Write("System/boot.bin", "qxos");
    room.Tick();
    EXPECT_TRUE(room.guide->tutorialCompleted);
    // The last step has index 3, so 4 stands for being past the end.
    EXPECT_EQ(room.guide->currentStep, 4);
    EXPECT_EQ(room.current->text(), "You have completed the tutorial");
    // Before completion, pulling a processor sent the guide back a step; now the completed state
    // holds and the text stays.
    test::Pull(*room.pc.cpus[0]);
    room.Tick();
    EXPECT_EQ(room.current->text(), "You have completed the tutorial");
}

TEST(Tutorial, AStepChangesOnlyWhileThePanelRests) {
    TutorialRoom room;
    auto& animator = room.world.Create("Animator")->AddComponent<Animator>();
    animator.AddState("Wait");
    animator.AddState("Next");
    // "Wait" is the resting state, and the "NextStep" trigger leaves it. No transition leads back,
    // so the test returns there by hand.
    animator.AddTransition("Wait", "Next").When("NextStep");
    animator.SetDefaultState("Wait");
    room.guide->animator = &animator;
    room.world.Frame();
    room.guide->ShowStep("one", 0);
    EXPECT_EQ(room.guide->currentStep, 0);
    EXPECT_TRUE(animator.IsInState("Next"));
    // The animator is still in "Next", so this call changes neither the step number nor the text.
    room.guide->ShowStep("two", 1);
    EXPECT_EQ(room.guide->currentStep, 0);
    EXPECT_EQ(room.current->text(), "one");
    animator.Play("Wait");
    room.guide->ShowStep("two", 1);
    EXPECT_EQ(room.guide->currentStep, 1);
    // On each accepted change the text that was showing moves to the second label, so the
    // animation has both old and new to work with.
    EXPECT_EQ(room.last->text(), "one");
}

TEST(TutorialTip, OpensOnceAndClosesOnContinue) {
    test::World world;
    GameObject* go = world.Create("Tip");
    // The object stays inactive while its references are filled in, because activating it is what
    // writes the two texts.
    go->SetActive(false);
    auto& tip = go->AddComponent<frame::TutorialTip>();
    auto& animator = go->AddComponent<Animator>();
    auto& title = world.Create("Title")->AddComponent<Text>();
    auto& more = world.Create("More")->AddComponent<Text>();
    tip.animator = &animator;
    tip.title = &title;
    tip.continueText = &more;
    go->SetActive(true);
    EXPECT_EQ(title.text(), "How to Remove Component");
    EXPECT_EQ(more.text(), "click to continue >");
    tip.JumpTip();
    EXPECT_TRUE(animator.GetBool("Open"));
    tip.Continue();
    // The tip was already played, so this second call leaves the panel closed.
    tip.JumpTip();
    EXPECT_FALSE(animator.GetBool("Open")) << "once per room";
    EXPECT_TRUE(tip.played);
}
