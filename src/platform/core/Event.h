#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qx::platform {

namespace detail {
// Shared between an event and its subscriptions, so either may go first.
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Unsubscribes when destroyed. Keep it as a member and the subscriber unsubscribes by itself.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    Subscription(Subscription&& other) noexcept : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (id_ == 0) return;
        if (auto state = state_.lock()) state->Remove(id_);
        state_.reset();
        id_ = 0;
    }
    bool active() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    std::uint64_t id_ = 0;
};

// A multicast event. Raise calls subscribers synchronously in subscription order; subscribing or
// unsubscribing during a raise is safe (a new subscriber is first called by the next raise).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler handler) {
        std::uint64_t id = state_->Add(std::move(handler));
        return Subscription(state_, id);
    }
    // For wiring that lives as long as the event itself (a button's click inside one template).
    void AddListener(Handler handler) { state_->Add(std::move(handler)); }
    void RemoveAllListeners() { state_->Clear(); }

    void Raise(Args... args) const { state_->Raise(args...); }
    void operator()(Args... args) const { state_->Raise(args...); }

    std::size_t subscriberCount() const { return state_->Count(); }

private:
    struct State final : detail::EventStateBase {
        struct Slot {
            std::uint64_t id;
            Handler handler;
        };
        std::vector<Slot> slots;
        std::vector<Slot> added;  // subscribed during a raise; joins after it, so slots never move mid-raise
        std::uint64_t nextId = 1;
        int raising = 0;
        bool dirty = false;

        std::uint64_t Add(Handler handler) {
            std::uint64_t id = nextId++;
            (raising > 0 ? added : slots).push_back({id, std::move(handler)});
            return id;
        }
        void Remove(std::uint64_t id) override {
            for (auto* list : {&slots, &added}) {
                for (Slot& slot : *list) {
                    if (slot.id == id) {
                        slot.id = 0;
                        dirty = true;
                    }
                }
            }
            Compact();
        }
        void Clear() {
            for (Slot& slot : slots) slot.id = 0;
            for (Slot& slot : added) slot.id = 0;
            dirty = true;
            Compact();
        }
        std::size_t Count() const {
            std::size_t n = 0;
            for (const Slot& slot : slots) n += slot.id != 0;
            for (const Slot& slot : added) n += slot.id != 0;
            return n;
        }
        void Compact() {
            if (raising > 0) return;
            if (!added.empty()) {
                for (Slot& slot : added) slots.push_back(std::move(slot));
                added.clear();
            }
            if (!dirty) return;
            std::erase_if(slots, [](const Slot& slot) { return slot.id == 0; });
            dirty = false;
        }
        void Raise(Args... args) {
            // Hold the state: a handler may destroy the event's owner mid-raise.
            auto self = keepAlive.lock();
            ++raising;
            struct Guard {
                State* s;
                ~Guard() {
                    --s->raising;
                    s->Compact();
                }
            } guard{this};
            const std::size_t count = slots.size();
            for (std::size_t i = 0; i < count; ++i) {
                // An unsubscribed slot keeps its handler until the raise ends, so calling it in place is safe.
                if (slots[i].id != 0) slots[i].handler(args...);
            }
        }
        std::weak_ptr<State> keepAlive;
    };

    static std::shared_ptr<State> MakeState() {
        auto state = std::make_shared<State>();
        state->keepAlive = state;
        return state;
    }

    std::shared_ptr<State> state_ = MakeState();
};

}  // namespace qx::platform
