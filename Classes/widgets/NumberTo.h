#pragma once
// Drives a NumberLabel from the value it counts towards to a new one over a duration, setting the
// value at once every frame. Computed in double, so it ends exactly on its target. Any other node is
// left alone.
#include <cstdint>

#include "scene/Action.h"

class NumberTo : public eng::ActionInterval {
public:
    [[nodiscard]] static NumberTo* create(float duration, std::int64_t value);

    NumberTo* clone() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

private:
    NumberTo() = default;

    std::int64_t m_from = 0;
    std::int64_t m_to = 0;
};
