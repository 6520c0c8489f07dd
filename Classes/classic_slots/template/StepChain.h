#pragma once
// A list of named steps run one after another, each handed the call that runs the step after it.
// A machine scene keeps its spin and its after-spin chain as such lists: a machine edits a list once
// (a step inserted after another, one replaced or removed by name) instead of overriding the step
// before, and a step that waits (a delay, a dialog, a pick) simply keeps its continuation until
// then. A continuation runs the next step once, and only while its run is the chain's latest and
// the chain is not halted: a run started again or stopped, or a halt (the scene leaving), turns the
// continuations of the runs before into no-ops.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class StepChain {
public:
    using Next = std::function<void()>;
    using Body = std::function<void(Next)>;

    using Watcher = std::function<void(const std::string&)>;

    // Checked before each step runs; true stops the run there (the scene has started leaving).
    void setHalt(std::function<bool()> halted) { m_halted = std::move(halted); }
    // Told each step's name as the step starts (a test writes down the steps a run goes through).
    void setWatcher(Watcher watcher) { m_watcher = std::move(watcher); }

    // Steps at the end, after `after`, or in place of `name`; false (the list unchanged) for a name
    // the list does not hold, or for a name it holds already.
    void add(std::string name, Body body);
    bool insertAfter(const std::string& after, std::string name, Body body);
    bool replace(const std::string& name, Body body);
    // In place of `name`, a step of its own name `as` (false when another step has that name).
    bool replace(const std::string& name, std::string as, Body body);
    bool remove(const std::string& name);
    bool contains(const std::string& name) const { return find(name) < m_steps.size(); }
    // The steps' names in order.
    std::vector<std::string> names() const;

    // A new run from the first step.
    void run();
    // The running steps' continuations do nothing from now on.
    void stop();
    // The step of the latest run now running or waiting for its continuation; empty when none is.
    const std::string& current() const;

private:
    struct Step {
        std::string name;
        Body body;
    };
    size_t find(const std::string& name) const;
    void runFrom(size_t index, unsigned run);

    std::vector<Step> m_steps;
    std::function<bool()> m_halted;
    Watcher m_watcher;
    unsigned m_run = 0;
    size_t m_at = kNone;
    static constexpr size_t kNone = static_cast<size_t>(-1);
};
