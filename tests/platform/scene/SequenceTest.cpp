/*
 * Checks how sequences, which are C++20 coroutines started by a component, wait, nest, fail, stop
 * and end with their owner, and how invokes are timed. A test typically calls one of Host's
 * sequence methods and hands the result to StartSequence, which runs it at once up to its first
 * wait; later Frame and Advance calls resume it, and its notes in Host's log show what ran and in
 * which order. In several tests the scheduler's running count then shows that no stopped or
 * finished sequence is left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Time.h"
#include "support/World.h"

using namespace qx::platform;
using qx::test::World;

namespace {

// Hosts sequences for the tests and writes what they did, with the game time, into a log.
struct Host : Component {
    std::vector<std::string> log;
    void Note(const std::string& what) { log.push_back(what); }

    // The text is taken by value because it must live in the coroutine's frame: it is used after
    // the wait, when a caller's temporary string is long gone.
    Sequence WaitThenNote(double seconds, std::string what) {
        co_await Wait(seconds);
        Note(what);
    }
    Sequence RealtimeNote(double seconds) {
        co_await WaitRealtime(seconds);
        Note("real");
    }
    Sequence Fails() {
        // Waits once so that the throw happens on a resume by the scheduler and not inside
        // StartSequence.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Sequence CatchesChild() {
        try {
            co_await Fails();
        } catch (const std::runtime_error& e) {
            Note(std::string("caught ") + e.what());
        }
    }
    Sequence Nested() {
        Note("outer start");
        co_await WaitThenNote(0.5, "inner done");
        Note("outer done");
    }
    Sequence Frames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            Note("frame " + std::to_string(Time::frameCount()));
        }
    }
    Sequence Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Note("until");
    }
    Sequence StopsItself() {
        Note("before");
        StopAllSequences();
        co_await NextFrame();
        Note("after");
    }
    Sequence ImmediateChildren(int count) {
        for (int i = 0; i < count; ++i) co_await Immediate();
        Note("children done");
    }
    Sequence Immediate() { co_return; }
    // Notes its name every frame; in its first round it stops the sequences named in `stops`.
    std::vector<SequenceHandle> handles;
    Sequence Round(std::string name, std::vector<int> stops) {
        for (;;) {
            // StartSequence returns a handle only after running up to this wait, so the handles
            // are looked up after it, when the test has stored all of them.
            co_await NextFrame();
            Note(name);
            for (int i : stops) handles[i].Stop();
            stops.clear();
        }
    }
    // Stops the sequence `index` when its frame is destroyed.
    struct StopOnExit {
        Host* host;
        int index;
        ~StopOnExit() { host->handles[index].Stop(); }
    };
    Sequence Guarded(std::string name, int index) {
        // The loop has no exit of its own, so the guard's destructor runs when the stopped
        // sequence's frame is destroyed, and it stops another sequence from there.
        StopOnExit guard{this, index};
        for (;;) {
            co_await NextFrame();
            Note(name);
        }
    }
    Sequence EndOfFrameNote() {
        co_await EndOfFrame();
        Note("end of frame " + std::to_string(Time::frameCount()));
    }
};

// Notes, as its frame is destroyed, whether the component that started it still exists.
struct Witness : Component {
    bool* exists = nullptr;
    std::vector<std::string>* log = nullptr;
    // Clears the flag that Guard reads as the sequence's frame is destroyed, so Guard's text tells
    // which of the two went first. The pointer must be set before the component dies.
    ~Witness() override { *exists = false; }
    struct Guard {
        Witness* owner;
        ~Guard() { owner->log->push_back(*owner->exists ? "ended with its owner there" : "ended after its owner"); }
    };
    Sequence Watch() {
        Guard guard{this};
        for (;;) co_await NextFrame();
    }
};

struct Destroyer : Component {
    Sequence DestroyNextFrame(GameObject* target) {
        co_await NextFrame();
        DestroyImmediate(target);
        co_await NextFrame();
    }
};

}  // namespace

TEST(Sequences, WaitsInGameTimeAndNeverResumesInTheSameFrame) {
    World world;
    auto& host = world.Add<Host>();
    host.StartSequence(host.WaitThenNote(1.0, "one"));
    host.StartSequence(host.WaitThenNote(0.0, "zero"));
    EXPECT_TRUE(host.log.empty());
    world.Frame(0.1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"zero"}));
    // 0.1 + 0.85 = 0.95 s falls short of the 1.0 s wait; the next 0.1 s brings 1.05 s and passes
    // it.
    world.Advance(0.85, 0.05);
    EXPECT_EQ(host.log.size(), 1u);
    world.Advance(0.1, 0.05);
    EXPECT_EQ(host.log, (std::vector<std::string>{"zero", "one"}));
}

TEST(Sequences, GameTimeStopsAtTimeScaleZeroRealTimeGoesOn) {
    World world;
    auto& host = world.Add<Host>();
    host.StartSequence(host.WaitThenNote(0.5, "game"));
    host.StartSequence(host.RealtimeNote(0.5));
    // Frames go on but add no game time, so one second ends only the realtime wait; the other
    // still needs its full 0.5 s afterwards.
    world.engine().time().timeScale = 0;
    world.Advance(1.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"real"}));
    world.engine().time().timeScale = 1;
    world.Advance(0.6);
    EXPECT_EQ(host.log, (std::vector<std::string>{"real", "game"}));
}

TEST(Sequences, NestedSequenceRunsInlineAndResumesItsParent) {
    World world;
    auto& host = world.Add<Host>();
    host.StartSequence(host.Nested());
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer start"}));
    world.Advance(0.6);
    EXPECT_EQ(host.log, (std::vector<std::string>{"outer start", "inner done", "outer done"}));
}

TEST(Sequences, FailureIsRethrownIntoTheWaiterAndLoggedAtTheRoot) {
    World world;
    auto& host = world.Add<Host>();
    host.StartSequence(host.CatchesChild());
    world.Advance(0.1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"caught boom"}));

    LogRecorder recorder;
    auto handle = host.StartSequence(host.Fails());
    world.Advance(0.1);
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(recorder.Contains("boom"));
}

TEST(Sequences, NextFrameAndEndOfFrame) {
    World world;
    auto& host = world.Add<Host>();
    world.Frame();  // frame 1
    host.StartSequence(host.Frames(2));
    host.StartSequence(host.EndOfFrameNote());
    world.Frame();  // frame 2
    world.Frame();  // frame 3
    // Started after frame 1, both resume first in frame 2; the end-of-frame wait comes after that
    // frame's ordinary waits and before frame 3.
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame 2", "end of frame 2", "frame 3"}));
}

TEST(Sequences, StopEndsASequenceAndStoppingFromInsideEndsItAtItsNextWait) {
    World world;
    auto& host = world.Add<Host>();
    auto handle = host.StartSequence(host.WaitThenNote(0.5, "never"));
    EXPECT_TRUE(handle.running());
    handle.Stop();
    EXPECT_FALSE(handle.running());
    host.StartSequence(host.StopsItself());
    world.Advance(1.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(world.engine().scheduler().runningCount(), 0u);
}

// The waits of one frame are resumed in the order they began. A sequence stopped by one resumed
// earlier in the same frame, or by the destruction of a frame stopped that way, never runs again.
TEST(Sequences, StoppingOthersInTheSameFrameEndsThemBeforeTheirTurn) {
    World world;
    auto& host = world.Add<Host>();
    host.handles.resize(5);
    host.handles[0] = host.StartSequence(host.Round("a", {}));
    host.handles[1] = host.StartSequence(host.Round("b", {0, 2, 3}));
    host.handles[2] = host.StartSequence(host.Round("c", {}));
    host.handles[3] = host.StartSequence(host.Guarded("d", 4));
    host.handles[4] = host.StartSequence(host.Round("e", {}));
    // In the first frame a notes itself, then b notes itself and stops a, c and d before c and d
    // get their turn. Destroying d's frame runs its guard, which stops e at index 4. The second
    // frame finds only b, hence a, b, b.
    world.Frame();
    world.Frame();
    EXPECT_EQ(host.log, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(world.engine().scheduler().runningCount(), 1u);
    EXPECT_TRUE(host.handles[1].running());
}

// Destroyed at once by another sequence's run, a component's sequences end before it is gone.
TEST(Sequences, AComponentDestroyedDuringAnotherRunEndsItsSequencesFirst) {
    World world;
    std::vector<std::string> log;
    bool exists = true;
    auto& destroyer = world.Add<Destroyer>();
    auto& witness = world.Add<Witness>();
    witness.exists = &exists;
    witness.log = &log;
    // Started before Watch, so its wait is resumed first and the witness is destroyed while Watch
    // still waits for its turn in the same frame.
    destroyer.StartSequence(destroyer.DestroyNextFrame(&witness.gameObject()));
    witness.StartSequence(witness.Watch());
    world.Advance(0.1);
    EXPECT_FALSE(exists);
    EXPECT_EQ(log, (std::vector<std::string>{"ended with its owner there"}));
    EXPECT_EQ(world.engine().scheduler().runningCount(), 0u);
}

// A sequence that ends on its own leaves nothing to skip: the others of its frame go on.
TEST(Sequences, OneEndingMidFrameLeavesTheOthersRunning) {
    World world;
    auto& host = world.Add<Host>();
    host.StartSequence(host.Frames(3));
    host.StartSequence(host.Frames(1));
    host.StartSequence(host.Frames(2));
    // Steps of 0.05 s give the three frames that the longest one needs; 3 + 1 + 2 notes make 6, so
    // none lost a turn when another ended.
    world.Advance(0.2, 0.05);
    EXPECT_EQ(host.log.size(), 6u);
    EXPECT_EQ(world.engine().scheduler().runningCount(), 0u);
}

TEST(Sequences, OwnerDestroyedOrDeactivatedMidWaitEndsItsSequences) {
    World world;
    auto& host = world.Add<Host>();
    host.StartSequence(host.Nested());
    Destroy(&host.gameObject());
    world.Advance(1.0);
    EXPECT_EQ(world.engine().scheduler().runningCount(), 0u);

    auto& other = world.Add<Host>();
    other.StartSequence(other.WaitThenNote(0.2, "late"));
    other.gameObject().SetActive(false);
    // Switched on again at once: deactivation alone ended the sequence, and activation does not
    // bring it back.
    other.gameObject().SetActive(true);
    world.Advance(0.5);
    EXPECT_TRUE(other.log.empty());
    EXPECT_EQ(world.engine().scheduler().runningCount(), 0u);
}

TEST(Sequences, WaitUntilPollsEachFrameAndGoesStraightOnWhenAlreadyTrue) {
    World world;
    auto& host = world.Add<Host>();
    bool flag = false;
    host.StartSequence(host.Until(&flag));
    world.Advance(0.2);
    EXPECT_TRUE(host.log.empty());
    flag = true;
    world.Frame();
    EXPECT_EQ(host.log, (std::vector<std::string>{"until"}));
    // No frame follows: the condition already holds, so the sequence goes through to its note
    // inside StartSequence.
    host.StartSequence(host.Until(&flag));
    EXPECT_EQ(host.log.size(), 2u);
}

TEST(Sequences, ManyChildrenFinishingAtOnceDoNotGrowTheStack) {
    World world;
    auto& host = world.Add<Host>();
    // All 200000 children finish inside this one call. If each finish resumed the parent from a
    // nested call, the stack would deepen with every round.
    host.StartSequence(host.ImmediateChildren(200000));
    EXPECT_EQ(host.log, (std::vector<std::string>{"children done"}));
}

TEST(Sequences, StartingOnAnInactiveObjectIsRefused) {
    World world;
    auto& host = world.Add<Host>();
    host.gameObject().SetActive(false);
    LogRecorder recorder;
    auto handle = host.StartSequence(host.WaitThenNote(0.1, "x"));
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(recorder.Count(LogLevel::Error), 1);
}

TEST(Invokes, DelayedAndRepeatingCallsCatchUpAndCancel) {
    World world;
    auto& host = world.Add<Host>();
    int once = 0, repeats = 0;
    host.Invoke([&] { ++once; }, 0.5f);
    host.InvokeRepeating([&] { ++repeats; }, 0.0f, 0.25f);
    EXPECT_TRUE(host.IsInvoking());
    // Goes a little past 1.0 so that the call due at 1.0 is included.
    world.Advance(1.01);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeats, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
    // One long frame: the repeating call catches up rather than losing calls.
    world.Frame(1.0);
    // The frame ends at 2.01, so the calls due at 1.25, 1.5, 1.75 and 2.0 all ran in it: 5 + 4 =
    // 9.
    EXPECT_EQ(repeats, 9);
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking());
    world.Advance(1.0);
    EXPECT_EQ(repeats, 9);
}

TEST(Invokes, StopWhenTheOwnerIsDestroyed) {
    World world;
    auto& host = world.Add<Host>();
    int calls = 0;
    host.InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    // Calls fall due at 0.1 and 0.2; the one at 0.3 never comes because its owner is gone.
    world.Advance(0.25);
    Destroy(&host.gameObject());
    world.Advance(0.5);
    EXPECT_EQ(calls, 2);
}
