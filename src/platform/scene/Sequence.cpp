#include "platform/scene/Sequence.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scheduler.h"

namespace qx::platform {

Scheduler& detail::CurrentScheduler() { return Engine::Current().scheduler(); }

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A child that waited hands control back to its parent; a root or an inline child returns
    // to whoever resumed it.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

void SequenceHandle::Stop() {
    if (Engine* e = Engine::CurrentOrNull()) e->scheduler().Stop(id_);
}

bool SequenceHandle::running() const {
    Engine* e = Engine::CurrentOrNull();
    return e && id_.valid() && e->scheduler().IsRunning(id_);
}

void Wait::Register() { detail::CurrentScheduler().AddTimed(*this, seconds, false); }
void WaitRealtime::Register() { detail::CurrentScheduler().AddTimed(*this, seconds, true); }
void NextFrame::Register() { detail::CurrentScheduler().AddNextFrame(*this); }
void EndOfFrame::Register() { detail::CurrentScheduler().AddEndOfFrame(*this); }
void NextFixedStep::Register() { detail::CurrentScheduler().AddNextFixedStep(*this); }
void PollAwaiter::Register() { detail::CurrentScheduler().AddPoll(*this); }

}  // namespace qx::platform
