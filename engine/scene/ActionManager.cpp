/*
 * Keeps a list of actions for each node that has some and steps them from update(). m_entries
 * holds the stepping order and owns the entries, while m_byTarget finds the same entries by node.
 * Removing an action empties its slot and stops it at once, but the slot stays until compact(), so
 * loops further up the stack keep valid indexes. m_depth counts those loops, and the outermost one
 * compacts when it ends. An entry left with no actions is deleted there and lets go of its node.
 */
#include "scene/ActionManager.h"

#include <algorithm>

#include "base/MainThread.h"
#include "scene/Action.h"
#include "scene/Node.h"

namespace eng {

// Entries are deleted in compact(), so emptying their lists is also what frees them.
ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENG_CHECK_MAIN_THREAD();
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entry = new Entry();
        entry->target = target;
        // The flag counts for a new entry only; a node that already has one keeps its current
        // paused state.
        entry->paused = paused;
        m_entries.push_back(entry);
        m_byTarget[target] = entry;
    }
    ENG_ASSERT(std::none_of(entry->actions.begin(), entry->actions.end(),
                            [&](const RefPtr<Action>& a) { return a.get() == action; }),
               "action already running");
    // The list holds the action before it starts, so code run by startWithTarget() can already
    // look it up by tag.
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Outside any loop this may delete the entry, so callers must not touch it afterwards unless they
// hold m_depth above zero.
void ActionManager::removeAt(Entry& entry, size_t index) {
    if (!entry.actions[index]) return;
    // The slot is empty before stop() runs, so a stop() that removes the same action again finds
    // nothing to do.
    RefPtr<Action> action = std::move(entry.actions[index]);
    m_dirty = true;
    action->stop();
    // The action goes before compact() can release the node its target pointer refers to.
    action.reset();
    if (m_depth == 0) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* entry : m_entries) {
        auto it = std::find_if(entry->actions.begin(), entry->actions.end(),
                               [&](const RefPtr<Action>& a) { return a.get() == action; });
        if (it != entry->actions.end()) {
            removeAt(*entry, static_cast<size_t>(it - entry->actions.begin()));
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        const RefPtr<Action>& a = entry->actions[i];
        if (a && a->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    ++m_depth;  // keep the entry alive while stop() callbacks run
    // The size is read again on each turn, so an action that a stop() callback adds to this node
    // is removed too.
    for (size_t i = 0; i < entry->actions.size(); ++i) removeAt(*entry, i);
    --m_depth;
    if (m_depth == 0) compact();
}

void ActionManager::removeAllActions() {
    // A copy is walked because a removal outside update() compacts, which erases from m_entries.
    std::vector<Entry*> entries = m_entries;
    for (Entry* entry : entries) removeAllActionsFromTarget(entry->target.get());
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const RefPtr<Action>& a : entry->actions) {
        // Slots emptied during the current frame are still in the list, hence the null test. The
        // caller gets a plain pointer and must retain it to keep it past the action's end.
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const RefPtr<Action>& a) { return !!a; }));
}

size_t ActionManager::numberOfRunningActions() const {
    size_t n = 0;
    for (Entry* entry : m_entries) n += numberOfRunningActionsInTarget(entry->target.get());
    return n;
}

std::vector<Node*> ActionManager::targets() const {
    std::vector<Node*> out;
    for (Entry* entry : m_entries) {
        // During update() an entry may hold nothing but empty slots; such a node no longer counts
        // as running.
        if (numberOfRunningActionsInTarget(entry->target.get()) > 0) out.push_back(entry->target.get());
    }
    return out;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

// Closes the gaps that removeAt() left: a list of A, null, B becomes A, B, and a list of one null
// takes its whole entry with it.
void ActionManager::compact() {
    if (!m_dirty) return;
    m_dirty = false;
    std::vector<RefPtr<Node>> released;
    for (Entry* entry : m_entries) {
        auto& list = entry->actions;
        list.erase(std::remove_if(list.begin(), list.end(), [](const RefPtr<Action>& a) { return !a; }),
                   list.end());
        if (list.empty()) entry->removed = true;
    }
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](Entry* e) {
        if (!e->removed) return false;
        // The map key is read from the target, so this comes before the reference is moved out.
        m_byTarget.erase(e->target.get());
        released.push_back(std::move(e->target));
        delete e;
        return true;
    });
    m_entries.erase(it, m_entries.end());
    // Releasing may free a node, whose destructor must find this manager settled.
    released.clear();
}

void ActionManager::update(float dt) {
    ENG_CHECK_MAIN_THREAD();
    ++m_depth;
    // Entries and actions added during the loop start stepping next frame.
    const size_t entryCount = m_entries.size();
    // Indexes rather than iterators, since a step that starts an action on a new node can grow
    // m_entries.
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = m_entries[e];
        if (entry->paused || entry->removed) continue;
        // With 3 actions at the start, one appended by a step gets index 3 and is not reached in
        // this pass. Removals leave null slots, so the count stays within the list.
        const size_t actionCount = entry->actions.size();
        for (size_t i = 0; i < actionCount; ++i) {
            if (!entry->actions[i]) continue;
            const RefPtr<Action> action = entry->actions[i];  // step() may drop the list's reference
            action->step(dt);
            // step() may have removed this action (or all of them).
            if (i < entry->actions.size() && entry->actions[i].get() == action.get() && action->isDone()) {
                removeAt(*entry, i);
            }
            // A step may pause its own node, for example by taking it off stage; its remaining
            // actions then wait until it resumes.
            if (entry->paused) break;
        }
    }
    --m_depth;
    if (m_depth == 0) compact();
}

}  // namespace eng
