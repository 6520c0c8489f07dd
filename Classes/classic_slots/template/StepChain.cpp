/*
 * Edits a vector of uniquely named steps and walks it by index. Adding, inserting or renaming is
 * refused when another step has the name. Each run has a number that both run() and stop() raise,
 * so a continuation carrying an older number does nothing, and m_at shows whether the run still
 * stands on the step that was given the continuation.
 */
#include "classic_slots/template/StepChain.h"

#include <utility>

size_t StepChain::find(const std::string& name) const {
    for (size_t i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i].name == name) return i;
    }
    return kNone;
}

void StepChain::add(std::string name, Body body) {
    if (contains(name)) return;
    m_steps.push_back(Step{std::move(name), std::move(body)});
}

bool StepChain::insertAfter(const std::string& after, std::string name, Body body) {
    const size_t at = find(after);
    if (at == kNone || contains(name)) return false;
    m_steps.insert(m_steps.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                   Step{std::move(name), std::move(body)});
    return true;
}

bool StepChain::replace(const std::string& name, Body body) {
    const size_t at = find(name);
    if (at == kNone) return false;
    m_steps[at].body = std::move(body);
    return true;
}

bool StepChain::replace(const std::string& name, std::string as, Body body) {
    const size_t at = find(name);
    const size_t other = find(as);
    // `as` may equal `name`: `other` is then `at`, and only the body changes.
    if (at == kNone || (other != kNone && other != at)) return false;
    m_steps[at] = Step{std::move(as), std::move(body)};
    return true;
}

bool StepChain::remove(const std::string& name) {
    const size_t at = find(name);
    if (at == kNone) return false;
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

std::vector<std::string> StepChain::names() const {
    std::vector<std::string> out;
    out.reserve(m_steps.size());
    for (const Step& step : m_steps) out.push_back(step.name);
    return out;
}

void StepChain::run() {
    runFrom(0, ++m_run);
}

void StepChain::stop() {
    ++m_run;
    m_at = kNone;
}

const std::string& StepChain::current() const {
    static const std::string none;
    return m_at < m_steps.size() ? m_steps[m_at].name : none;
}

void StepChain::runFrom(size_t index, unsigned run) {
    if (run != m_run) return;
    // Running past the last step and being halted end alike, with current() empty.
    if (index >= m_steps.size() || (m_halted && m_halted())) {
        m_at = kNone;
        return;
    }
    m_at = index;
    if (m_watcher) m_watcher(m_steps[index].name);
    // A copy: the step may edit the list or start a new run while it runs.
    const Body body = m_steps[index].body;
    // The next step is found by position when the continuation is called, so one inserted right
    // after this step while it waits runs next.
    body([this, index, run] {
        // Once: the first call moves the run on, a second finds it past this step.
        if (run == m_run && m_at == index) runFrom(index + 1, run);
    });
}
