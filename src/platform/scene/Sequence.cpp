#include "platform/scene/Sequence.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scheduler.h"

namespace qx::platform {

Scheduler& detail::CurrentScheduler() { return Engine::Current().scheduler(); }

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A child that waited hands control back to its parent; a root or an inline child returns
    // to whoever resumed it.
    promise_type& p = h.promise();
    if (auto c = p.continuation) return c;
    // A root tells its scheduler, so that resuming never has to look at a finished frame.
    if (p.scheduler) p.scheduler->MarkFinished(p.task, h);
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
Scheduler& Of(const detail::AwaitBase& wait) {
    Scheduler* s = wait.scheduler();
    return s ? *s : detail::CurrentScheduler();
}
}  // namespace

void Wait::Register() { Of(*this).AddTimed(*this, seconds, false); }
void WaitRealtime::Register() { Of(*this).AddTimed(*this, seconds, true); }
void EndOfFrame::Register() { Of(*this).AddEndOfFrame(*this); }
void NextFixedStep::Register() { Of(*this).AddNextFixedStep(*this); }
void PollAwaiter::Register() { Of(*this).AddPoll(*this); }

}  // namespace qx::platform
