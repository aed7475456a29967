#include "platform/core/Pool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace qx::platform::Pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlain = true;
#else
constexpr bool kPlain = false;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;  // unused tail of the newest chunk
    char* end = nullptr;
};

struct State {
    SizeClass classes[kClasses];
};

State& S() {
    static State* state = new State;  // immortal: objects may be freed during static destruction
    return *state;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (kPlain || size == 0 || size > kLargest) return ::operator new(size);
    std::size_t index = (size + kGranule - 1) / kGranule - 1;
    std::size_t slot = (index + 1) * kGranule;
    SizeClass& c = S().classes[index];
    if (c.free) {
        FreeNode* n = c.free;
        c.free = n->next;
        return n;
    }
    // Compared as a count: a class that has no chunk yet holds null pointers, which take no offset.
    if (static_cast<std::size_t>(c.end - c.cursor) < slot) {
        // Chunks are aligned to a cache line so that 64-byte objects start on one.
        c.cursor = static_cast<char*>(::operator new(kChunk, std::align_val_t(64)));
        c.end = c.cursor + kChunk;
    }
    void* p = c.cursor;
    c.cursor += slot;
    return p;
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (kPlain || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    std::size_t index = (size + kGranule - 1) / kGranule - 1;
    SizeClass& c = S().classes[index];
    auto* n = static_cast<FreeNode*>(p);
    n->next = c.free;
    c.free = n;
}

}  // namespace qx::platform::Pool
