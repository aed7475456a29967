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
    for (std::uint32_t i = 0; i < states_.size(); ++i) {
        if (states_[i].flags & kAlive) {
            states_[i].flags = kAlive | kStopRequested;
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
        index = static_cast<std::uint32_t>(states_.size());
        states_.emplace_back();
        data_.emplace_back();
    }
    SlotState& st = states_[index];
    SlotData& d = data_[index];
    st.flags = kAlive;
    d.root = root;
    d.owner = owner;
    detail::TaskId id{index, st.generation};
    root.promise().task = id;
    if (owner) {
        d.prev = kNone;
        d.next = owner->firstSequence_;
        if (d.next != kNone) data_[d.next].prev = index;
        owner->firstSequence_ = index;
    }
    {
        Resuming scope(*this);
        runningSlot_ = index;
        root.resume();
    }
    return id;
}

// Not retired either: a retired slot keeps its frame, and its owner's list, until it finishes.
bool Scheduler::Alive(detail::TaskId id) const {
    if (id.slot >= states_.size()) return false;
    const SlotState& st = states_[id.slot];
    return st.generation == id.generation && (st.flags & (kAlive | kStopRequested | kFinished)) == kAlive;
}

bool Scheduler::IsRunning(detail::TaskId id) const { return Alive(id); }

void Scheduler::MarkFinished(detail::TaskId id, std::coroutine_handle<> root) {
    // A child run inline finishes without a continuation too: only the root counts.
    if (!Alive(id) || data_[id.slot].root != root) return;
    states_[id.slot].flags |= kFinished;
    Retire(id.slot, true);
}

void Scheduler::Stop(detail::TaskId id) {
    if (!Alive(id)) return;
    states_[id.slot].flags |= kStopRequested;
    ++stops_;
    Retire(id.slot, OnRunStack(id.slot));
}

Scheduler::Resuming::Resuming(Scheduler& s) : scheduler(s), outer(running_), outerSlot(s.runningSlot_) {
    running_ = &s;
    ++s.resuming_;
    if (outerSlot != kNone) s.outerSlots_.push_back(outerSlot);
}

Scheduler::Resuming::~Resuming() {
    if (outerSlot != kNone) scheduler.outerSlots_.pop_back();
    scheduler.runningSlot_ = outerSlot;
    --scheduler.resuming_;
    running_ = outer;
    // Back outside every run: what was retired during it can go now.
    if (scheduler.resuming_ == 0 && !scheduler.pending_.empty()) scheduler.FinishRetired();
}

bool Scheduler::OnRunStack(std::uint32_t slot) const {
    return resuming_ > 0 && (slot == runningSlot_ || std::find(outerSlots_.begin(), outerSlots_.end(), slot) != outerSlots_.end());
}

void Scheduler::Retire(std::uint32_t index, bool running) {
    ++states_[index].generation;  // none of its waits is current any more
    ++retirements_;
    // A running frame (stopped from inside itself or from one it started, or finishing) ends once
    // its run returns; any other at once, while what it refers to is certainly still there.
    if (running) pending_.push_back(index);
    else Finish(index);
}

[[gnu::noinline]] void Scheduler::FinishRetired() {
    // Finishing runs destructors, which may retire more.
    while (!pending_.empty()) {
        std::uint32_t index = pending_.back();
        pending_.pop_back();
        Finish(index);
    }
}

void Scheduler::Unlink(std::uint32_t index) {
    SlotData& d = data_[index];
    if (!d.owner) return;
    if (d.prev != kNone) data_[d.prev].next = d.next;
    else d.owner->firstSequence_ = d.next;
    if (d.next != kNone) data_[d.next].prev = d.prev;
    d.prev = d.next = kNone;
    d.owner = nullptr;
}

void Scheduler::StopAll(Component& owner) {
    // Unlink first: a sequence stopped while it runs finishes later, after its owner may be gone.
    while (owner.firstSequence_ != kNone) {
        std::uint32_t index = owner.firstSequence_;
        detail::TaskId id{index, states_[index].generation};
        Unlink(index);
        Stop(id);
    }
}

// Called only by the wake loops, each counted once in resuming_: between two resumes no frame is
// running, unless the whole loop runs inside a sequence.
inline void Scheduler::Wake(const WaitEntry& entry) {
    // Every entry comes from a started sequence, whose slot stays in the list.
    if (states_[entry.task.slot].generation != entry.task.generation) return;
    runningSlot_ = entry.task.slot;
    entry.handle.resume();
    if (!pending_.empty() && resuming_ == 1) [[unlikely]] FinishRetired();
}

// In place: the sequences resumed must not add to this list.
void Scheduler::WakeAll(WaitList& list) {
    if (list.empty()) return;
    Resuming scope(*this);
    const WaitEntry* e = list.begin();
    const WaitEntry* const end = list.end();
    const std::uint64_t stops = list.stopsWhenEmpty();
    if (stops == stops_) {
        // No sequence was stopped since these waits began, so each is current; checking each
        // before its resume would cost as much again as the resume.
        for (std::uint64_t seen = retirements_; e != end; ++e) {
            runningSlot_ = e->task.slot;
            e->handle.resume();
            if (retirements_ != seen) [[unlikely]] {
                seen = retirements_;
                if (resuming_ == 1 && !pending_.empty()) FinishRetired();
                if (stops_ != stops) {
                    ++e;
                    break;
                }
            }
        }
    }
    for (; e != end; ++e) Wake(*e);
    list.Clear(stops_);
}

// For a list the resumed sequences may add to again: what they add waits for the next round.
void Scheduler::WakeApart(WaitList& list) {
    if (list.empty()) return;
    batch_.Swap(list);
    list.Clear(stops_);
    WakeAll(batch_);
}

[[gnu::noinline, gnu::cold]] void Scheduler::Finish(std::uint32_t index) {
    SlotState& st = states_[index];
    SlotData& d = data_[index];
    Sequence::Handle root = d.root;
    Component* owner = d.owner;
    bool failed = root && (st.flags & kFinished) && root.promise().error && !(st.flags & kStopRequested);
    std::string ownerName = failed && owner ? owner->name() : std::string("?");
    Unlink(index);
    d.root = {};
    st.flags = 0;
    ++st.generation;
    free_.push_back(index);
    if (failed) {
        try {
            std::rethrow_exception(root.promise().error);
        } catch (const std::exception& e) {
            Log::Error("a sequence of '" + ownerName + "' failed: " + e.what());
        } catch (...) {
            Log::Error("a sequence failed with an unknown error");
        }
    }
    // Last: destroying the frame runs destructors, which may start or stop other sequences.
    if (root) root.destroy();
}

void Scheduler::AddTimed(const detail::AwaitBase& wait, double seconds, bool realtime) {
    const TimeState& t = engine_.time();
    double now = realtime ? t.realtime : (t.inFixedStep ? t.fixedTime : t.time);
    auto& heap = realtime ? realTimed_ : gameTimed_;
    heap.push_back(TimedEntry{now + seconds, order_++, t.frameCount, MakeEntry(wait)});
    std::push_heap(heap.begin(), heap.end(), Later<TimedEntry>());
}

void Scheduler::AddEndOfFrame(const detail::AwaitBase& wait) { endOfFrame_.Push(MakeEntry(wait)); }
void Scheduler::AddNextFixedStep(const detail::AwaitBase& wait) { nextFixed_.Push(MakeEntry(wait)); }

void Scheduler::AddPoll(PollAwaiter& wait) { polls_.push_back(PollEntry{MakeEntry(wait), &wait, engine_.time().frameCount}); }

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
        if (e.frame < frame) continue;
        heap.push_back(e);
        std::push_heap(heap.begin(), heap.end(), Later<TimedEntry>());
    }
    {
        Resuming scope(*this);
        for (const TimedEntry& e : timedBatch_) {
            if (e.frame < frame) Wake(e.wait);
        }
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

void Scheduler::BeginFrame() {
    // Due ones not yet run (a frame that stopped early) stay due.
    if (dueNextFrame_.empty()) dueNextFrame_.Swap(nextFrame_);
    else dueNextFrame_.Append(nextFrame_);
    nextFrame_.Clear(stops_);
}

void Scheduler::RunDue() {
    const TimeState& t = engine_.time();
    const std::uint64_t frame = t.frameCount;
    RunInvokes(t.time);
    RunTimed(gameTimed_, t.time);
    RunTimed(realTimed_, t.realtime);

    WakeAll(dueNextFrame_);

    pollBatch_.clear();
    pollBatch_.swap(polls_);
    {
        Resuming scope(*this);
        for (const PollEntry& e : pollBatch_) {
            if (!Alive(e.wait.task)) continue;  // its awaiter died with the sequence: never touch it
            if (e.frame >= frame || !e.poll->Ready()) polls_.push_back(e);
            else Wake(e.wait);
        }
    }
    pollBatch_.clear();
    RunDestroys(t.time);
}

void Scheduler::RunFixedStep() { WakeApart(nextFixed_); }
void Scheduler::RunEndOfFrame() { WakeApart(endOfFrame_); }

}  // namespace qx::platform
