#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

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
    bool IsRunning(detail::TaskId id) const;
    std::size_t runningCount() const { return slots_.size() - free_.size(); }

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
    void RunDue();          // after Update: delayed calls, timed waits, next-frame waits, polls
    void RunFixedStep();    // after each physics step
    void RunEndOfFrame();   // after rendering

private:
    struct Slot {
        Sequence::Handle root;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct WaitEntry {
        detail::TaskId task;
        std::coroutine_handle<> handle;
        std::uint64_t frame;  // frame in which the wait began
        PollAwaiter* poll = nullptr;
    };
    struct TimedEntry {
        double due;
        std::uint64_t order;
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
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint64_t order_ = 0;
    std::vector<TimedEntry> gameTimed_, realTimed_;  // min-heaps on (due, order)
    std::vector<InvokeEntry> invokes_;
    std::vector<DestroyEntry> destroys_;
    std::vector<WaitEntry> nextFrame_, endOfFrame_, nextFixed_, polls_;
    std::vector<WaitEntry> batch_;          // reused, so a steady frame allocates nothing
    std::vector<TimedEntry> timedBatch_;
    std::vector<InvokeEntry> invokeBatch_;
};

}  // namespace qx::platform
