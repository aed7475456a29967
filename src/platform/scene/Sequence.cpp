#include "platform/scene/Sequence.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scheduler.h"

namespace qx::platform {

void detail::WaitOutsideSequence() {
    Log::Error("a wait outside a started sequence was ignored: start sequences with StartSequence");
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A child that waited hands control back to its parent; a root or an inline child returns
    // to whoever resumed it.
    promise_type& p = h.promise();
    if (auto c = p.continuation) return c;
    // A root tells its scheduler, so that resuming never has to look at a finished frame.
    if (Scheduler* s = Scheduler::Running()) s->MarkFinished(p.task, h);
    return std::noop_coroutine();
}

void SequenceHandle::Stop() {
    if (Engine* e = Engine::CurrentOrNull()) e->scheduler().Stop(id_);
}

bool SequenceHandle::running() const {
    Engine* e = Engine::CurrentOrNull();
    return e && id_.valid() && e->scheduler().IsRunning(id_);
}

namespace {
// Waits happen only in a run, and every run is started by a scheduler.
template <class Add>
void InRun(Add add) {
    if (Scheduler* s = Scheduler::Running()) add(*s);
    else detail::WaitOutsideSequence();
}
}  // namespace

void Wait::Register() {
    InRun([this](Scheduler& s) { s.AddTimed(*this, seconds, false); });
}
void WaitRealtime::Register() {
    InRun([this](Scheduler& s) { s.AddTimed(*this, seconds, true); });
}
void EndOfFrame::Register() {
    InRun([this](Scheduler& s) { s.AddEndOfFrame(*this); });
}
void NextFixedStep::Register() {
    InRun([this](Scheduler& s) { s.AddNextFixedStep(*this); });
}
void PollAwaiter::Register() {
    InRun([this](Scheduler& s) { s.AddPoll(*this); });
}

}  // namespace qx::platform
