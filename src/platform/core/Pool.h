#pragma once

#include <cstddef>

namespace qx::platform {

// Size-class allocation for the engine's many small long-lived objects (components, game objects,
// sequence frames): objects made together sit together in memory, which is what keeps walking
// ten thousand components cheap. Main thread only. Sanitizer builds use the plain allocator so
// that use-after-free stays visible.
namespace Pool {
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;
}  // namespace Pool

// Derive from this to allocate a class (and its subclasses) from the pool.
struct Pooled {
    static void* operator new(std::size_t size) { return Pool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Pool::Free(p, size); }
};

}  // namespace qx::platform
