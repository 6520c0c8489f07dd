#pragma once
// What a progress action drives. A node that shows a percentage implements it;
// ProgressTo finds it on its target by dynamic_cast and leaves other nodes alone.

namespace eng {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percentage) = 0;
};

}  // namespace eng
