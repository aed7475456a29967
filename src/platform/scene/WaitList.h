#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/scene/Sequence.h"

namespace qx::platform::detail {

// A suspended sequence waiting to be resumed: sixteen bytes, as thousands are walked every frame.
struct WaitEntry {
    TaskId task;
    std::coroutine_handle<> handle;
};
static_assert(std::is_trivially_copyable_v<WaitEntry>);

// The list a wait appends itself to. Appending is inlined into every suspend point of every
// sequence, so it is kept to a compare and two stores; growing is out of line. The list also
// remembers how many sequences the scheduler had stopped when it was last empty: while that count
// has not moved, every entry in it is still current.
class WaitList {
public:
    WaitList() = default;
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    ~WaitList() { std::free(begin_); }

    void Push(WaitEntry entry) {
        if (end_ == capacity_) [[unlikely]] return GrowAndPush(entry);
        *end_++ = entry;
    }
    void Append(const WaitList& other) {
        for (const WaitEntry& e : other) Push(e);
        if (other.stopsWhenEmpty_ < stopsWhenEmpty_) stopsWhenEmpty_ = other.stopsWhenEmpty_;
    }
    void Clear(std::uint64_t stops) {
        end_ = begin_;
        stopsWhenEmpty_ = stops;
    }
    void Swap(WaitList& other) noexcept {
        std::swap(begin_, other.begin_);
        std::swap(end_, other.end_);
        std::swap(capacity_, other.capacity_);
        std::swap(stopsWhenEmpty_, other.stopsWhenEmpty_);
    }
    std::uint64_t stopsWhenEmpty() const { return stopsWhenEmpty_; }
    bool empty() const { return begin_ == end_; }
    std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    const WaitEntry* begin() const { return begin_; }
    const WaitEntry* end() const { return end_; }

private:
    // Nothing is left to do after it, so that the caller keeps nothing across the call.
    [[gnu::noinline]] void GrowAndPush(WaitEntry entry) {
        Grow();
        *end_++ = entry;
    }
    void Grow() {
        std::size_t size = this->size();
        std::size_t capacity = capacity_ == begin_ ? 64 : 2 * static_cast<std::size_t>(capacity_ - begin_);
        auto* grown = static_cast<WaitEntry*>(std::malloc(capacity * sizeof(WaitEntry)));
        if (!grown) throw std::bad_alloc();
        if (size) std::memcpy(grown, begin_, size * sizeof(WaitEntry));
        std::free(begin_);
        begin_ = grown;
        end_ = grown + size;
        capacity_ = grown + capacity;
    }

    WaitEntry* begin_ = nullptr;
    WaitEntry* end_ = nullptr;
    WaitEntry* capacity_ = nullptr;
    std::uint64_t stopsWhenEmpty_ = 0;
};

}  // namespace qx::platform::detail
