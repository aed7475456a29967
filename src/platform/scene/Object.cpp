#include "platform/scene/Object.h"

#include <memory>
#include <vector>

namespace qx::platform {
namespace detail {
namespace {

// Anchors come from blocks kept on a free list, so making and dropping references never reaches
// the general allocator in steady state.
struct AnchorPool {
    static constexpr std::size_t kBlock = 1024;
    std::vector<std::unique_ptr<Anchor[]>> blocks;
    std::vector<Anchor*> free;

    Anchor* Take() {
        if (free.empty()) {
            blocks.push_back(std::make_unique<Anchor[]>(kBlock));
            Anchor* block = blocks.back().get();
            for (std::size_t i = kBlock; i-- > 0;) free.push_back(&block[i]);
        }
        Anchor* a = free.back();
        free.pop_back();
        return a;
    }
};

AnchorPool& Pool() {
    static AnchorPool* pool = new AnchorPool;  // never freed: references may outlive static destructors
    return *pool;
}

}  // namespace

Anchor* AcquireAnchor(Object* target) {
    Anchor* a = Pool().Take();
    a->target = target;
    a->refs = 1;
    return a;
}

void ReleaseAnchor(Anchor* anchor) {
    if (--anchor->refs == 0) {
        anchor->target = nullptr;
        Pool().free.push_back(anchor);
    }
}

}  // namespace detail

Object::Object() : anchor_(detail::AcquireAnchor(this)) {}

Object::~Object() {
    anchor_->target = nullptr;
    detail::ReleaseAnchor(anchor_);
}

}  // namespace qx::platform
