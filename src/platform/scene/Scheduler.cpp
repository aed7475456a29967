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
    root.promise().scheduler = this;
    if (owner) {
        d.prev = kNone;
        d.next = owner->firstSequence_;
        if (d.next != kNone) data_[d.next].prev = index;
        owner->firstSequence_ = index;
    }
    Resume(WaitEntry{id, root});
    return id;
}

bool Scheduler::Alive(detail::TaskId id) const {
    return id.slot < states_.size() && (states_[id.slot].flags & kAlive) && states_[id.slot].generation == id.generation;
}

bool Scheduler::IsRunning(detail::TaskId id) const { return Alive(id) && !(states_[id.slot].flags & kStopRequested); }

void Scheduler::MarkFinished(detail::TaskId id, std::coroutine_handle<> root) {
    // A child run inline finishes without a continuation too: only the root counts.
    if (Alive(id) && data_[id.slot].root == root) states_[id.slot].flags |= kFinished;
}

void Scheduler::Stop(detail::TaskId id) {
    if (!Alive(id)) return;
    SlotState& st = states_[id.slot];
    st.flags |= kStopRequested;
    // A sequence stopped from inside itself ends when its current run returns.
    if (!(st.flags & kRunning)) Finish(id.slot);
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

void Scheduler::Resume(const WaitEntry& entry) {
    const std::uint32_t index = entry.task.slot;
    if (index >= states_.size()) {
        Log::Error("a wait outside a started sequence was ignored: start sequences with StartSequence");
        return;
    }
    {
        SlotState& st = states_[index];
        if (st.generation != entry.task.generation || (st.flags & (kAlive | kStopRequested)) != kAlive) return;
        st.flags |= kRunning;
    }
    entry.handle.resume();
    SlotState& st = states_[index];  // the slot list may have grown during the run
    st.flags &= static_cast<std::uint8_t>(~kRunning);
    if (st.flags & (kStopRequested | kFinished)) [[unlikely]] Finish(index);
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

void Scheduler::AddEndOfFrame(const detail::AwaitBase& wait) { endOfFrame_.push_back(MakeEntry(wait)); }
void Scheduler::AddNextFixedStep(const detail::AwaitBase& wait) { nextFixed_.push_back(MakeEntry(wait)); }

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
    for (const TimedEntry& e : timedBatch_) {
        if (e.frame < frame) Resume(e.wait);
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
    if (dueNextFrame_.empty()) dueNextFrame_.swap(nextFrame_);
    else {
        dueNextFrame_.insert(dueNextFrame_.end(), nextFrame_.begin(), nextFrame_.end());
        nextFrame_.clear();
    }
}

void Scheduler::RunDue() {
    const TimeState& t = engine_.time();
    const std::uint64_t frame = t.frameCount;
    RunInvokes(t.time);
    RunTimed(gameTimed_, t.time);
    RunTimed(realTimed_, t.realtime);

    for (const WaitEntry& e : dueNextFrame_) Resume(e);
    dueNextFrame_.clear();

    pollBatch_.clear();
    pollBatch_.swap(polls_);
    for (const PollEntry& e : pollBatch_) {
        if (!Alive(e.wait.task)) continue;  // its awaiter died with the sequence: never touch it
        if (e.frame >= frame || !e.poll->Ready()) polls_.push_back(e);
        else Resume(e.wait);
    }
    pollBatch_.clear();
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
