#pragma once
// Steps the running actions of every node once per frame.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    size_t numberOfRunningActions() const;
    // Every node with at least one running action, in the order they started.
    std::vector<Node*> targets() const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;                  // a node with running actions stays alive
        std::vector<RefPtr<Action>> actions;  // null marks a removed slot
        bool paused = false;
        bool removed = false;
    };
    Entry* find(const Node* target) const;
    void removeAt(Entry& entry, size_t index);
    void compact();

    std::vector<Entry*> m_entries;
    std::unordered_map<const Node*, Entry*> m_byTarget;
    int m_depth = 0;  // > 0 while update() runs
    bool m_dirty = false;
};

}  // namespace eng
