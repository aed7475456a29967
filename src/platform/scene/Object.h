#pragma once

#include <cstdint>
#include <cstddef>

#include "platform/core/Pool.h"
#include <string>
#include <type_traits>
#include <utility>

namespace qx::platform {

class Object;

namespace detail {
// What a weak reference points at: the object while it lives, null after. Single-threaded by design.
struct Anchor {
    Object* target = nullptr;
    std::uint32_t refs = 0;
};
Anchor* AcquireAnchor(Object* target);
void ReleaseAnchor(Anchor* anchor);
inline void RetainAnchor(Anchor* anchor) {
    if (anchor) ++anchor->refs;
}
}  // namespace detail

// Base of everything a weak reference can name: game objects and their components.
class Object : public Pooled {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A number unique among the objects alive at the same time.
    std::uint64_t instanceId() const { return reinterpret_cast<std::uintptr_t>(this); }
    detail::Anchor* anchor() const { return anchor_; }

protected:
    Object();

private:
    detail::Anchor* anchor_;
};

// A weak reference: reads null once its target has been destroyed. Kept by components across
// frames wherever the target is another object; raw pointers are for the length of one call.
// T may be an interface that objects implement.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) { Reset(target); }  // NOLINT: a pointer becomes a reference without ceremony
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT
        ptr_ = other.ptr_;
        anchor_ = other.anchor_;
        detail::RetainAnchor(anchor_);
    }
    Ref(const Ref& other) : ptr_(other.ptr_), anchor_(other.anchor_) { detail::RetainAnchor(anchor_); }
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)), anchor_(std::exchange(other.anchor_, nullptr)) {}
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            detail::RetainAnchor(other.anchor_);
            Release();
            ptr_ = other.ptr_;
            anchor_ = other.anchor_;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Release();
            ptr_ = std::exchange(other.ptr_, nullptr);
            anchor_ = std::exchange(other.anchor_, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    ~Ref() { Release(); }

    T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void Reset(T* target = nullptr) {
        Release();
        if (!target) return;
        Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<Object*>(target);
        }
        if (!object) return;
        ptr_ = target;
        anchor_ = object->anchor();
        detail::RetainAnchor(anchor_);
    }

private:
    template <class U>
    friend class Ref;

    void Release() {
        if (anchor_) detail::ReleaseAnchor(anchor_);
        anchor_ = nullptr;
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    detail::Anchor* anchor_ = nullptr;
};

}  // namespace qx::platform
