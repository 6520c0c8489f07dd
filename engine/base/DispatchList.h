#pragma once
// The entries a dispatch walks (touch handlers, back-key handlers, observers, timers, per-frame
// updates), and the one rule for changes made while a dispatch is under way:
// - a dispatch reaches the entries listed when it began, in their order;
// - an entry removed meanwhile is not reached after its removal, by that dispatch or any other;
// - an entry added meanwhile waits for a dispatch that begins after it (a nested one included);
// - an entry removed and added again is a new entry: it stands last and waits like any addition.
// A dispatch holds its entries (snapshot()), so a callback may remove its own entry, or every
// entry, and the walk goes on safely. Queries (find, count, each) see every change at once.
// Main thread only, like everything that dispatches.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

template <class T>
class DispatchList {
    struct Slot {
        explicit Slot(T v) : value(std::move(v)) {}
        T value;
        bool removed = false;
    };

public:
    // One entry as a dispatch holds it.
    class Held {
    public:
        // False once the entry has been removed from the list.
        bool live() const { return !m_slot->removed; }
        T& operator*() const { return m_slot->value; }
        T* operator->() const { return &m_slot->value; }
        bool operator==(const Held& other) const { return m_slot == other.m_slot; }

    private:
        friend class DispatchList;
        explicit Held(std::shared_ptr<Slot> slot) : m_slot(std::move(slot)) {}
        std::shared_ptr<Slot> m_slot;
    };

    // Appends an entry; dispatches already under way do not reach it.
    void add(T value) { m_slots.push_back(std::make_shared<Slot>(std::move(value))); }

    // Removes the entries `pick` chooses (it is given a const T&); answers how many went.
    template <class Pick>
    std::size_t removeIf(Pick pick) {
        auto gone = std::stable_partition(m_slots.begin(), m_slots.end(),
                                          [&](const std::shared_ptr<Slot>& s) { return !pick(constOf(s)); });
        for (auto it = gone; it != m_slots.end(); ++it) (*it)->removed = true;
        const auto count = static_cast<std::size_t>(m_slots.end() - gone);
        m_slots.erase(gone, m_slots.end());
        return count;
    }
    // Removes that one entry (no-op when it is gone already).
    void remove(const Held& entry) {
        removeIf([&](const T& value) { return &value == &entry.m_slot->value; });
    }
    void clear() {
        removeIf([](const T&) { return true; });
    }

    // The first listed entry `pick` chooses, or null.
    template <class Pick>
    T* find(Pick pick) const {
        for (const auto& s : m_slots) {
            if (pick(constOf(s))) return &s->value;
        }
        return nullptr;
    }
    // The first listed entry `pick` chooses, as a dispatch would hold it; empty when there is none.
    template <class Pick>
    std::optional<Held> first(Pick pick) const {
        for (const auto& s : m_slots) {
            if (pick(constOf(s))) return Held(s);
        }
        return std::nullopt;
    }
    template <class Pick>
    bool contains(Pick pick) const {
        return find(pick) != nullptr;
    }
    template <class Pick>
    std::size_t count(Pick pick) const {
        return static_cast<std::size_t>(
            std::count_if(m_slots.begin(), m_slots.end(),
                          [&](const std::shared_ptr<Slot>& s) { return pick(constOf(s)); }));
    }
    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }

    // Visits every listed entry (to read or adjust it; not to add or remove).
    template <class Visit>
    void each(Visit visit) {
        for (const auto& s : m_slots) visit(s->value);
    }
    template <class Visit>
    void each(Visit visit) const {
        for (const auto& s : m_slots) visit(constOf(s));
    }

    // Orders the entries, keeping the order of equal ones (dispatches under way keep theirs).
    template <class Less>
    void sort(Less less) {
        std::stable_sort(m_slots.begin(), m_slots.end(),
                         [&](const std::shared_ptr<Slot>& a, const std::shared_ptr<Slot>& b) {
                             return less(constOf(a), constOf(b));
                         });
    }

    // What a dispatch beginning now walks: every listed entry, or those `pick` chooses. The walk
    // checks live() before it reaches each one.
    std::vector<Held> snapshot() const {
        return snapshot([](const T&) { return true; });
    }
    template <class Pick>
    std::vector<Held> snapshot(Pick pick) const {
        std::vector<Held> entries;
        entries.reserve(m_slots.size());
        for (const auto& s : m_slots) {
            if (pick(constOf(s))) entries.push_back(Held(s));
        }
        return entries;
    }

    // The same entries handed one by one to `take(Held)`, for a dispatch that gathers the entries
    // of several lists into one walk.
    template <class Take>
    void snapshotInto(Take take) const {
        for (const auto& s : m_slots) take(Held(s));
    }

    // The plain dispatch: `reach(value)` for every entry listed now that is still listed on its turn.
    template <class Reach>
    void dispatch(Reach reach) const {
        for (const Held& entry : snapshot()) {
            if (entry.live()) reach(*entry);
        }
    }

private:
    static const T& constOf(const std::shared_ptr<Slot>& slot) { return slot->value; }

    std::vector<std::shared_ptr<Slot>> m_slots;
};

}  // namespace eng
