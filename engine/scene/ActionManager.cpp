#include "scene/ActionManager.h"

#include <algorithm>

#include "base/MainThread.h"
#include "scene/Action.h"
#include "scene/Node.h"

namespace eng {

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
        entry->paused = paused;
        target->retain();  // a node with running actions stays alive
        m_entries.push_back(entry);
        m_byTarget[target] = entry;
    }
    ENG_ASSERT(std::find(entry->actions.begin(), entry->actions.end(), action) == entry->actions.end(),
               "action already running");
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    m_dirty = true;
    action->stop();
    action->release();
    if (m_depth == 0) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* entry : m_entries) {
        auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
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
        Action* a = entry->actions[i];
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
    for (size_t i = 0; i < entry->actions.size(); ++i) removeAt(*entry, i);
    --m_depth;
    if (m_depth == 0) compact();
}

void ActionManager::removeAllActions() {
    std::vector<Entry*> entries = m_entries;
    for (Entry* entry : entries) removeAllActionsFromTarget(entry->target);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* a : entry->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

size_t ActionManager::numberOfRunningActions() const {
    size_t n = 0;
    for (Entry* entry : m_entries) n += numberOfRunningActionsInTarget(entry->target);
    return n;
}

std::vector<Node*> ActionManager::targets() const {
    std::vector<Node*> out;
    for (Entry* entry : m_entries) {
        if (numberOfRunningActionsInTarget(entry->target) > 0) out.push_back(entry->target);
    }
    return out;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::compact() {
    if (!m_dirty) return;
    m_dirty = false;
    std::vector<Node*> released;
    for (Entry* entry : m_entries) {
        auto& list = entry->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        if (list.empty()) entry->removed = true;
    }
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](Entry* e) {
        if (!e->removed) return false;
        m_byTarget.erase(e->target);
        released.push_back(e->target);
        delete e;
        return true;
    });
    m_entries.erase(it, m_entries.end());
    // Releasing may free a node, whose destructor must find this manager settled.
    for (Node* node : released) node->release();
}

void ActionManager::update(float dt) {
    ENG_CHECK_MAIN_THREAD();
    ++m_depth;
    // Entries and actions added during the loop start stepping next frame.
    const size_t entryCount = m_entries.size();
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = m_entries[e];
        if (entry->paused || entry->removed) continue;
        const size_t actionCount = entry->actions.size();
        for (size_t i = 0; i < actionCount; ++i) {
            Action* action = entry->actions[i];
            if (!action) continue;
            action->retain();
            action->step(dt);
            // step() may have removed this action (or all of them).
            if (i < entry->actions.size() && entry->actions[i] == action && action->isDone()) {
                removeAt(*entry, i);
            }
            action->release();
            if (entry->paused) break;
        }
    }
    --m_depth;
    if (m_depth == 0) compact();
}

}  // namespace eng
