#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Pool.h"

namespace qx::platform {

class Scheduler;

namespace detail {
// Which running root sequence a coroutine belongs to: a slot of the scheduler and its generation.
struct TaskId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
};
// A wait in a coroutine that was never started: it is logged, and nothing will resume it.
void WaitOutsideSequence();
}  // namespace detail

// A timed sequence: a coroutine that waits on the awaitables below (or on another Sequence, whose
// failure is rethrown into the waiter). It does nothing until it is started with
// Component::StartSequence or awaited by a running sequence. Write sequences as member functions
// or free functions taking what they need by value, never as lambdas with captures.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::TaskId task;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the engine's pool: started together, they sit together.
        static void* operator new(std::size_t size) { return Pool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { Pool::Free(p, size); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a sequence runs it inline until it first waits (returning bool rather than
    // transferring to it keeps the stack flat when many children finish at once).
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> parent) {
        handle_.promise().task = parent.promise().task;
        handle_.resume();
        if (handle_.done()) return false;
        handle_.promise().continuation = parent;
        return true;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Names a started sequence. Stop() ends it (also from inside it: it ends at its next wait).
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(detail::TaskId id) : id_(id) {}
    void Stop();
    bool running() const;
    detail::TaskId id() const { return id_; }
    explicit operator bool() const { return running(); }

private:
    detail::TaskId id_;
};

namespace detail {
// Common base of the waits: each records the waiting coroutine with the scheduler.
// Holds only the waiting coroutine's promise: these live in every suspended frame.
struct AwaitBase {
    Sequence::promise_type* promise = nullptr;
    void Capture(Sequence::Handle h) { promise = &h.promise(); }
    std::coroutine_handle<> waiter() const { return Sequence::Handle::from_promise(*promise); }
    TaskId task() const { return promise->task; }
};
}  // namespace detail

// Resumes in the first frame whose game time is at least `seconds` later (never the same frame).
struct Wait : detail::AwaitBase {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Capture(h);
        Register();
    }
    void await_resume() const noexcept {}
    void Register();
};

// As Wait, in unscaled time (runs while the game is paused by a time scale of 0).
struct WaitRealtime : detail::AwaitBase {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Capture(h);
        Register();
    }
    void await_resume() const noexcept {}
    void Register();
};

// Resumes after the next frame's Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Sequence::Handle h) const;  // in Scheduler.h: the hottest wait of all
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering and before destruction.
struct EndOfFrame : detail::AwaitBase {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Capture(h);
        Register();
    }
    void await_resume() const noexcept {}
    void Register();
};

// Resumes after the next physics step and its notices.
struct NextFixedStep : detail::AwaitBase {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Capture(h);
        Register();
    }
    void await_resume() const noexcept {}
    void Register();
};

// A condition polled once per frame after Update; awaiting one whose condition already holds goes
// straight on. Derive from it for things that finish on their own (a scene load, a web request).
struct PollAwaiter : detail::AwaitBase {
    virtual ~PollAwaiter() = default;
    virtual bool Ready() = 0;
    bool await_ready() { return Ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Capture(h);
        Register();
    }
    void await_resume() const noexcept {}
    void Register();
};

struct WaitUntil final : PollAwaiter {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool Ready() override { return condition(); }
};

struct WaitWhile final : PollAwaiter {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool Ready() override { return !condition(); }
};

}  // namespace qx::platform
