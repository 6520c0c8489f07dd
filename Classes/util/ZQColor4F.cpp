/*
 * Copies a float colour into a new autoreleased holder; callers retain it to keep it.
 */
#include "util/ZQColor4F.h"

ZQColor4F* ZQColor4F::create(const eng::Color4F& color) {
    auto* holder = new ZQColor4F(color);
    holder->autorelease();
    return holder;
}
