#pragma once
#include <vector>

namespace eng {

class Ref;

// Objects autoreleased during a frame; drained at the frame's end.
class ReleasePool {
public:
    static ReleasePool& current();
    void add(Ref* object);
    // Releases every pooled object once; objects pooled while draining are
    // released too.
    void drain();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace eng
