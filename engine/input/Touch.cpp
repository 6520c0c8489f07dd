/*
 * Creates touches already handed to the release pool; keepers must retain them.
 */
#include "input/Touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch(id, location);
    t->autorelease();
    return t;
}

}  // namespace eng
