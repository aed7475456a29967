/*
 * Hands out increasing ids and queues freed ones while listening is on; turning it off discards
 * those still queued.
 */
#include "platform/render/GpuResources.h"

namespace qx::platform {

namespace {
std::uint64_t g_nextId = 1;
bool g_listening = false;
std::vector<std::uint64_t>& Queue() {
    static std::vector<std::uint64_t> queue;
    return queue;
}
}  // namespace

std::uint64_t GpuResources::NewId() { return g_nextId++; }

void GpuResources::Freed(std::uint64_t id) {
    if (g_listening) Queue().push_back(id);
}

void GpuResources::SetListening(bool listening) {
    g_listening = listening;
    if (!listening) Queue().clear();
}

void GpuResources::TakeFreed(std::vector<std::uint64_t>& out) {
    // Cleared before the swap, so the queue is left empty and takes over out's old storage.
    out.clear();
    out.swap(Queue());
}

}  // namespace qx::platform
