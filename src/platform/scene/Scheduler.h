#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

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
    std::size_t runningCount() const { return states_.size() - free_.size(); }
    // Called by a root sequence as it finishes.
    void MarkFinished(detail::TaskId id, std::coroutine_handle<> root);

    // Waits, registered by the awaitables of Sequence.h.
    void AddTimed(const detail::AwaitBase& wait, double seconds, bool realtime);
    void AddNextFrame(const detail::AwaitBase& wait);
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
    // A sequence's slot, split hot and cold: resuming reads only the eight hot bytes.
    enum SlotFlags : std::uint8_t { kAlive = 1, kRunning = 2, kStopRequested = 4, kFinished = 8 };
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

    // Sixteen bytes: thousands of these are walked every frame.
    struct WaitEntry {
        detail::TaskId task;
        std::coroutine_handle<> handle;
    };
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
    void Resume(const WaitEntry& entry);
    void Finish(std::uint32_t slot);
    void RunTimed(std::vector<TimedEntry>& heap, double now);
    void RunInvokes(double now);
    void RunDestroys(double now);
    WaitEntry MakeEntry(const detail::AwaitBase& wait) const;

    Engine& engine_;
    std::vector<SlotState> states_;
    std::vector<SlotData> data_;
    std::vector<std::uint32_t> free_;
    std::uint64_t order_ = 0;
    std::vector<TimedEntry> gameTimed_, realTimed_;  // min-heaps on (due, order)
    std::vector<InvokeEntry> invokes_;
    std::vector<DestroyEntry> destroys_;
    std::vector<WaitEntry> nextFrame_;     // registered during this frame
    std::vector<WaitEntry> dueNextFrame_;  // registered before this frame began
    std::vector<WaitEntry> endOfFrame_, nextFixed_;
    std::vector<PollEntry> polls_, pollBatch_;
    std::vector<WaitEntry> batch_;  // reused, so a steady frame allocates nothing
    std::vector<TimedEntry> timedBatch_;
    std::vector<InvokeEntry> invokeBatch_;
};

inline void Scheduler::AddNextFrame(const detail::AwaitBase& wait) { nextFrame_.push_back(MakeEntry(wait)); }

// A wait outside a started sequence has no task; Resume ignores its entry.
inline Scheduler::WaitEntry Scheduler::MakeEntry(const detail::AwaitBase& wait) const {
    return WaitEntry{wait.task(), wait.waiter()};
}

inline void NextFrame::Register() {
    Scheduler* s = scheduler();
    (s ? *s : detail::CurrentScheduler()).AddNextFrame(*this);
}

}  // namespace qx::platform
