#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace qx::platform {
class Collider;
}

namespace qx::platform::detail {

// The pairs of colliders that touch or overlap, looked up once per contact manifold every step:
// one flat table (open addressing, linear probing, deletion by shifting back), so that a pile of
// a thousand boxes costs a few cache lines per pair rather than a node each.
class PairTable {
public:
    struct Entry {
        const Collider* a = nullptr;  // the lower address; null marks a free slot
        const Collider* b = nullptr;
        std::uint32_t seen = 0;   // the step it was last found in
        std::uint32_t touch = 0;  // its notice for that step
        bool trigger = false;
    };

    // The entry of a pair, made (seen = 0) when it is new; the bool says whether it is.
    std::pair<Entry*, bool> FindOrAdd(const Collider* a, const Collider* b) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        std::size_t i = Home(a, b);
        for (;; i = (i + 1) & mask_) {
            Entry& e = slots_[i];
            if (!e.a) {
                e = Entry{a, b};
                ++count_;
                return {&e, true};
            }
            if (e.a == a && e.b == b) return {&e, false};
        }
    }

    // Removes every entry for which drop(entry) is true (drop may see an entry twice).
    template <class Drop>
    void EraseIf(const Drop& drop) {
        for (std::size_t i = 0; i < slots_.size();) {
            if (slots_[i].a && drop(slots_[i])) {
                EraseAt(i);  // a later entry may have moved here: look again
            } else {
                ++i;
            }
        }
    }

    std::size_t size() const { return count_; }

private:
    std::size_t Home(const Collider* a, const Collider* b) const {
        auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
        std::uint64_t h = (x >> 3) * 0x9E3779B97F4A7C15ull ^ (y >> 3) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
    }

    void EraseAt(std::size_t hole) {
        slots_[hole] = Entry{};
        --count_;
        for (std::size_t j = (hole + 1) & mask_; slots_[j].a; j = (j + 1) & mask_) {
            const std::size_t home = Home(slots_[j].a, slots_[j].b);
            // Move the entry into the hole unless its home lies between the hole and it.
            const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (stays) continue;
            slots_[hole] = slots_[j];
            slots_[j] = Entry{};
            hole = j;
        }
    }

    void Grow() {
        std::vector<Entry> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Entry& e : old) {
            if (!e.a) continue;
            std::size_t i = Home(e.a, e.b);
            while (slots_[i].a) i = (i + 1) & mask_;
            slots_[i] = e;
            ++count_;
        }
    }

    std::vector<Entry> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace qx::platform::detail
