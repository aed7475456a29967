#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace qx::platform {
namespace {

template <class E>
struct Later {
    bool operator()(const E& a, const E& b) const { return a.due != b.due ? a.due > b.due : a.order > b.order; }
};

}  // namespace

Scheduler::~Scheduler() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].alive) {
            slots_[i].stopRequested = true;
            slots_[i].running = false;
            Finish(i);
        }
    }
}

detail::TaskId Scheduler::Start(Sequence::Handle root, Component* owner) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.root = root;
    s.owner = owner;
    s.alive = true;
    s.running = false;
    s.stopRequested = false;
    detail::TaskId id{index, s.generation};
    root.promise().task = id;
    if (owner) owner->sequences_.emplace_back(id);
    Resume(WaitEntry{id, root, 0, nullptr});
    return id;
}

bool Scheduler::Alive(detail::TaskId id) const {
    return id.slot < slots_.size() && slots_[id.slot].alive && slots_[id.slot].generation == id.generation;
}

bool Scheduler::IsRunning(detail::TaskId id) const { return Alive(id) && !slots_[id.slot].stopRequested; }

void Scheduler::Stop(detail::TaskId id) {
    if (!Alive(id)) return;
    Slot& s = slots_[id.slot];
    s.stopRequested = true;
    // A sequence stopped from inside itself ends when its current run returns.
    if (!s.running) Finish(id.slot);
}

void Scheduler::Resume(const WaitEntry& entry) {
    if (!Alive(entry.task)) return;
    const std::uint32_t index = entry.task.slot;
    if (slots_[index].stopRequested) return;
    slots_[index].running = true;
    entry.handle.resume();
    Slot& s = slots_[index];  // the slot list may have grown during the run
    s.running = false;
    if (s.stopRequested || s.root.done()) Finish(index);
}

void Scheduler::Finish(std::uint32_t index) {
    Slot& s = slots_[index];
    Sequence::Handle root = s.root;
    Component* owner = s.owner;
    bool failed = root && root.done() && root.promise().error && !s.stopRequested;
    s.root = {};
    s.owner = nullptr;
    s.alive = false;
    s.running = false;
    ++s.generation;
    free_.push_back(index);
    if (owner) {
        std::erase_if(owner->sequences_, [&](const SequenceHandle& h) { return h.id().slot == index; });
    }
    if (failed) {
        try {
            std::rethrow_exception(root.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("a sequence of '") + (owner ? owner->name() : std::string("?")) + "' failed: " + e.what());
        } catch (...) {
            Log::Error("a sequence failed with an unknown error");
        }
    }
    // Last: destroying the frame runs destructors, which may start or stop other sequences.
    if (root) root.destroy();
}

Scheduler::WaitEntry Scheduler::MakeEntry(const detail::AwaitBase& wait) const {
    QX_ASSERT(wait.task.valid(), "a wait outside a started sequence: start it with StartSequence");
    return WaitEntry{wait.task, wait.waiter, engine_.time().frameCount, nullptr};
}

void Scheduler::AddTimed(const detail::AwaitBase& wait, double seconds, bool realtime) {
    const TimeState& t = engine_.time();
    double now = realtime ? t.realtime : (t.inFixedStep ? t.fixedTime : t.time);
    auto& heap = realtime ? realTimed_ : gameTimed_;
    heap.push_back(TimedEntry{now + seconds, order_++, MakeEntry(wait)});
    std::push_heap(heap.begin(), heap.end(), Later<TimedEntry>());
}

void Scheduler::AddNextFrame(const detail::AwaitBase& wait) { nextFrame_.push_back(MakeEntry(wait)); }
void Scheduler::AddEndOfFrame(const detail::AwaitBase& wait) { endOfFrame_.push_back(MakeEntry(wait)); }
void Scheduler::AddNextFixedStep(const detail::AwaitBase& wait) { nextFixed_.push_back(MakeEntry(wait)); }

void Scheduler::AddPoll(PollAwaiter& wait) {
    WaitEntry e = MakeEntry(wait);
    e.poll = &wait;
    polls_.push_back(e);
}

void Scheduler::AddInvoke(Component& owner, std::function<void()> call, double delay, double interval) {
    const TimeState& t = engine_.time();
    invokes_.push_back(InvokeEntry{t.time + delay, order_++, t.frameCount, Ref<Component>(&owner),
                                   owner.invokeGeneration_, interval, std::move(call)});
    std::push_heap(invokes_.begin(), invokes_.end(), Later<InvokeEntry>());
    ++owner.invokeCount_;
}

void Scheduler::CancelInvokes(Component& owner) {
    ++owner.invokeGeneration_;
    owner.invokeCount_ = 0;
}

void Scheduler::DestroyLater(Object& object, double delay) {
    const TimeState& t = engine_.time();
    destroys_.push_back(DestroyEntry{t.time + delay, order_++, t.frameCount, Ref<Object>(&object)});
    std::push_heap(destroys_.begin(), destroys_.end(), Later<DestroyEntry>());
}

void Scheduler::RunTimed(std::vector<TimedEntry>& heap, double now) {
    const std::uint64_t frame = engine_.time().frameCount;
    // Taken out first, so that what the resumed sequences register waits for a later frame.
    timedBatch_.clear();
    while (!heap.empty() && heap.front().due <= now) {
        std::pop_heap(heap.begin(), heap.end(), Later<TimedEntry>());
        timedBatch_.push_back(heap.back());
        heap.pop_back();
    }
    for (const TimedEntry& e : timedBatch_) {
        if (e.wait.frame < frame) continue;
        heap.push_back(e);
        std::push_heap(heap.begin(), heap.end(), Later<TimedEntry>());
    }
    for (const TimedEntry& e : timedBatch_) {
        if (e.wait.frame < frame) Resume(e.wait);
    }
    timedBatch_.clear();
}

void Scheduler::RunInvokes(double now) {
    const std::uint64_t frame = engine_.time().frameCount;
    invokeBatch_.clear();
    while (!invokes_.empty() && invokes_.front().due <= now) {
        std::pop_heap(invokes_.begin(), invokes_.end(), Later<InvokeEntry>());
        invokeBatch_.push_back(std::move(invokes_.back()));
        invokes_.pop_back();
    }
    for (InvokeEntry& e : invokeBatch_) {
        if (e.frame >= frame) {
            invokes_.push_back(std::move(e));
            std::push_heap(invokes_.begin(), invokes_.end(), Later<InvokeEntry>());
            continue;
        }
        Component* owner = e.owner.get();
        if (!owner || owner->invokeGeneration_ != e.ownerGeneration) continue;
        if (e.interval <= 0) {
            --owner->invokeCount_;
            e.call();
            continue;
        }
        // Repeating: catch up with the clock, but never spin on a tiny interval.
        int runs = 0;
        do {
            e.call();
            e.due += e.interval;
            owner = e.owner.get();
        } while (owner && owner->invokeGeneration_ == e.ownerGeneration && e.due <= now && ++runs < 1000);
        if (!owner || owner->invokeGeneration_ != e.ownerGeneration) continue;
        if (e.due <= now) e.due = now + e.interval;
        e.order = order_++;
        invokes_.push_back(std::move(e));
        std::push_heap(invokes_.begin(), invokes_.end(), Later<InvokeEntry>());
    }
    invokeBatch_.clear();
}

void Scheduler::RunDestroys(double now) {
    const std::uint64_t frame = engine_.time().frameCount;
    while (!destroys_.empty() && destroys_.front().due <= now && destroys_.front().frame < frame) {
        std::pop_heap(destroys_.begin(), destroys_.end(), Later<DestroyEntry>());
        Ref<Object> target = std::move(destroys_.back().object);
        destroys_.pop_back();
        if (Object* o = target.get()) engine_.QueueDestroy(*o);
    }
}

void Scheduler::RunDue() {
    const TimeState& t = engine_.time();
    const std::uint64_t frame = t.frameCount;
    RunInvokes(t.time);
    RunTimed(gameTimed_, t.time);
    RunTimed(realTimed_, t.realtime);

    batch_.clear();
    batch_.swap(nextFrame_);
    for (const WaitEntry& e : batch_) {
        if (e.frame >= frame) nextFrame_.push_back(e);
        else Resume(e);
    }

    batch_.clear();
    batch_.swap(polls_);
    for (const WaitEntry& e : batch_) {
        if (!Alive(e.task)) continue;  // its awaiter died with the sequence: never touch it
        if (e.frame >= frame || !e.poll->Ready()) polls_.push_back(e);
        else Resume(e);
    }
    batch_.clear();
    RunDestroys(t.time);
}

void Scheduler::RunFixedStep() {
    if (nextFixed_.empty()) return;
    batch_.clear();
    batch_.swap(nextFixed_);
    for (const WaitEntry& e : batch_) Resume(e);
    batch_.clear();
}

void Scheduler::RunEndOfFrame() {
    if (endOfFrame_.empty()) return;
    batch_.clear();
    batch_.swap(endOfFrame_);
    for (const WaitEntry& e : batch_) Resume(e);
    batch_.clear();
}

}  // namespace qx::platform
