#pragma once
// Generational slot map: the one table behind every checked handle (objects,
// routines, tweens, physics proxies). Values live in recycled slots and are
// named by a SlotId, an index plus the slot's generation when the id was
// taken. Releasing a slot moves its generation on, so every id taken before
// reads as absent, and puts the slot on a free list for the next Acquire.
// - Generation 0 is never given out: a default SlotId names nothing.
// - Growth allocates; acquiring and releasing within the grown size does not.
//   Reserve grows it ahead of time (at a level's load), so that the frames
//   that later need that many live slots allocate nothing.
// - Release leaves the value in place; the owner resets what it must.
// - Generations are counted per slot, or, for maps whose ids may outlive the
//   map (a handle kept in a static across worlds), drawn from one process-wide
//   count, so that an id of a map that is gone never matches a slot of a later
//   map that took its place.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool empty() const { return generation == 0; }
    friend constexpr bool operator==(SlotId a, SlotId b) { return a.index == b.index && a.generation == b.generation; }
};

enum class SlotGenerations : std::uint8_t { PerSlot, ProcessWide };

namespace slot_map_detail {
// Next generation of the process-wide count; never 0.
std::uint32_t NextProcessGeneration();
}  // namespace slot_map_detail

template <class T, SlotGenerations Generations = SlotGenerations::PerSlot,
          template <class...> class Container = std::vector>
class SlotMap {
public:
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

    // A free slot (or a new one at the end) made live; its value is as the
    // last Release left it, or default for a new slot.
    SlotId Acquire() {
        std::uint32_t index;
        if (freeHead_ != kNoSlot) {
            index = freeHead_;
            freeHead_ = slots_[index].nextFree;
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        if constexpr (Generations == SlotGenerations::ProcessWide) s.generation = slot_map_detail::NextProcessGeneration();
        s.nextFree = kNoSlot;
        s.live = true;
        ++liveCount_;
        return SlotId{index, s.generation};
    }

    // Makes free slots until there are `count` in all. They are taken, lowest
    // index first, before any slot freed earlier. Never shrinks.
    void Reserve(std::uint32_t count) {
        if (count <= size()) return;
        if constexpr (requires(Container<Slot>& c) { c.reserve(std::size_t{}); })
            slots_.reserve(count);
        std::uint32_t next = freeHead_;
        const std::uint32_t first = size();
        slots_.resize(count);
        for (std::uint32_t index = count; index-- > first;) {
            slots_[index].nextFree = next;
            next = index;
        }
        freeHead_ = next;
    }

    // Ends the slot's life: every id of it reads as absent from now on. Does
    // nothing for a slot that is not live.
    void Release(std::uint32_t index) {
        Slot& s = slots_[index];
        if (!s.live) return;
        s.live = false;
        if constexpr (Generations == SlotGenerations::ProcessWide) {
            s.generation = slot_map_detail::NextProcessGeneration();
        } else if (++s.generation == 0) {
            s.generation = 1;
        }
        s.nextFree = freeHead_;
        freeHead_ = index;
        --liveCount_;
    }

    // The value an id names, or null when its slot was released since.
    T* Find(SlotId id) {
        if (id.index >= slots_.size()) return nullptr;
        Slot& s = slots_[id.index];
        return s.generation == id.generation && s.live ? &s.value : nullptr;
    }
    const T* Find(SlotId id) const { return const_cast<SlotMap*>(this)->Find(id); }
    bool Contains(SlotId id) const { return Find(id) != nullptr; }

    // By index, live or not (for walks over every slot and for owners that
    // keep bare indices).
    T& operator[](std::uint32_t index) { return slots_[index].value; }
    const T& operator[](std::uint32_t index) const { return slots_[index].value; }
    bool IsLive(std::uint32_t index) const { return index < slots_.size() && slots_[index].live; }
    SlotId IdOf(std::uint32_t index) const { return SlotId{index, slots_[index].generation}; }

    // Slots made so far, live or free; indices run below this.
    std::uint32_t size() const { return static_cast<std::uint32_t>(slots_.size()); }
    std::size_t liveCount() const { return liveCount_; }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        std::uint32_t nextFree = kNoSlot;
        bool live = false;
    };

    template <class Value, class Inner>
    class Iterator {
    public:
        explicit Iterator(Inner at) : at_(at) {}
        Value& operator*() const { return at_->value; }
        Value* operator->() const { return &at_->value; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        Inner at_;
    };

public:
    // Every slot's value in index order, live or free (owners that mark free values
    // themselves walk them like an array).
    auto begin() { return Iterator<T, typename Container<Slot>::iterator>(slots_.begin()); }
    auto end() { return Iterator<T, typename Container<Slot>::iterator>(slots_.end()); }
    auto begin() const { return Iterator<const T, typename Container<Slot>::const_iterator>(slots_.begin()); }
    auto end() const { return Iterator<const T, typename Container<Slot>::const_iterator>(slots_.end()); }

private:

    Container<Slot> slots_;
    std::uint32_t freeHead_ = kNoSlot;
    std::size_t liveCount_ = 0;
};

}  // namespace engine
