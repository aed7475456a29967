#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/scene/WaitList.h"

namespace qx::platform {

class Component;
class Engine;

// Runs the engine's timed sequences, delayed and repeating calls and delayed destruction. Every
// wait lasts at least until the next frame; a repeating call that fell behind catches up at once.
class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Sequences.
    detail::TaskId Start(Sequence::Handle root, Component* owner);
    void Stop(detail::TaskId id);
    // Every sequence the component owns.
    void StopAll(Component& owner);
    bool IsRunning(detail::TaskId id) const;
    // The scheduler whose sequence is running now (null outside every run): sequences find theirs
    // here rather than keeping a pointer in each frame, so that a frame fits in a cache line.
    static Scheduler* Running() { return running_; }
    std::size_t runningCount() const { return states_.size() - free_.size() - pending_.size(); }
    // Called by a root sequence as it finishes.
    void MarkFinished(detail::TaskId id, std::coroutine_handle<> root);

    // Waits, registered by the awaitables of Sequence.h.
    void AddTimed(const detail::AwaitBase& wait, double seconds, bool realtime);
    void AddNextFrame(detail::TaskId task, std::coroutine_handle<> handle) { nextFrame_.Push({task, handle}); }
    void AddEndOfFrame(const detail::AwaitBase& wait);
    void AddNextFixedStep(const detail::AwaitBase& wait);
    void AddPoll(PollAwaiter& wait);

    // Delayed calls. interval 0 calls once.
    void AddInvoke(Component& owner, std::function<void()> call, double delay, double interval);
    void CancelInvokes(Component& owner);
    void DestroyLater(Object& object, double delay);

    // Frame phases, called by the engine.
    void BeginFrame();      // what waited for the next frame is due in this one
    void RunDue();          // after Update: delayed calls, timed waits, next-frame waits, polls
    void RunFixedStep();    // after each physics step
    void RunEndOfFrame();   // after rendering

private:
    // A sequence's slot, split hot and cold: resuming reads only the eight hot bytes. The
    // generation moves on as soon as the sequence is stopped or finishes, so that a wait entry is
    // current exactly when its generation matches; the frame itself may outlive that (retired).
    enum SlotFlags : std::uint8_t { kAlive = 1, kStopRequested = 2, kFinished = 4 };
    struct SlotState {
        std::uint32_t generation = 0;
        std::uint8_t flags = 0;
    };
    struct SlotData {
        Sequence::Handle root;
        Component* owner = nullptr;
        std::uint32_t prev = kNone, next = kNone;  // the owner's list of sequences
    };
    static constexpr std::uint32_t kNone = UINT32_MAX;
    void Unlink(std::uint32_t index);

    using WaitEntry = detail::WaitEntry;
    using WaitList = detail::WaitList;
    struct PollEntry {
        WaitEntry wait;
        PollAwaiter* poll;
        std::uint64_t frame;  // frame in which the wait began
    };
    struct TimedEntry {
        double due;
        std::uint64_t order;
        std::uint64_t frame;
        WaitEntry wait;
    };
    struct InvokeEntry {
        double due;
        std::uint64_t order;
        std::uint64_t frame;
        Ref<Component> owner;
        std::uint32_t ownerGeneration;
        double interval;
        std::function<void()> call;
    };
    struct DestroyEntry {
        double due;
        std::uint64_t order;
        std::uint64_t frame;
        Ref<Object> object;
    };

    bool Alive(detail::TaskId id) const;
    void Wake(const WaitEntry& entry);
    void Retire(std::uint32_t slot, bool running);
    bool OnRunStack(std::uint32_t slot) const;
    void FinishRetired();
    void Finish(std::uint32_t slot);
    void WakeAll(WaitList& list);
    void WakeApart(WaitList& list);
    void RunTimed(std::vector<TimedEntry>& heap, double now);
    void RunInvokes(double now);
    void RunDestroys(double now);
    WaitEntry MakeEntry(const detail::AwaitBase& wait) const;

    Engine& engine_;
    std::vector<SlotState> states_;
    std::vector<SlotData> data_;
    std::vector<std::uint32_t> free_;
    // A frame is never destroyed while it runs: a sequence stopped during its own run (or during
    // the run of one it started), and one that finishes, waits in pending_ until the run returns.
    // resuming_ counts the resumes under way (Start and the wake loops count themselves);
    // runningSlot_ is the innermost one's slot, outerSlots_ those around it.
    int resuming_ = 0;
    std::vector<std::uint32_t> pending_;
    std::uint32_t runningSlot_ = kNone;
    std::vector<std::uint32_t> outerSlots_;
    inline static Scheduler* running_ = nullptr;
    // Around Start's first resume and around each wake loop.
    struct Resuming {
        Scheduler& scheduler;
        Scheduler* outer;
        std::uint32_t outerSlot;
        explicit Resuming(Scheduler& s);
        ~Resuming();
        Resuming(const Resuming&) = delete;
        Resuming& operator=(const Resuming&) = delete;
    };
    // Counts of sequences stopped (their waits go stale) and of all stopped or finished: a wake
    // loop whose list has seen no stop resumes without checking each entry.
    std::uint64_t stops_ = 0, retirements_ = 0;
    std::uint64_t order_ = 0;
    std::vector<TimedEntry> gameTimed_, realTimed_;  // min-heaps on (due, order)
    std::vector<InvokeEntry> invokes_;
    std::vector<DestroyEntry> destroys_;
    WaitList nextFrame_;     // registered during this frame
    WaitList dueNextFrame_;  // registered before this frame began
    WaitList endOfFrame_, nextFixed_;
    std::vector<PollEntry> polls_, pollBatch_;
    WaitList batch_;  // reused, so a steady frame allocates nothing
    std::vector<TimedEntry> timedBatch_;
    std::vector<InvokeEntry> invokeBatch_;
};

inline Scheduler::WaitEntry Scheduler::MakeEntry(const detail::AwaitBase& wait) const {
    return WaitEntry{wait.task(), wait.waiter()};
}

inline void NextFrame::await_suspend(Sequence::Handle h) const {
    Sequence::promise_type& p = h.promise();
    if (Scheduler* s = Scheduler::Running()) [[likely]] s->AddNextFrame(p.task, h);
    else detail::WaitOutsideSequence();
}

}  // namespace qx::platform
