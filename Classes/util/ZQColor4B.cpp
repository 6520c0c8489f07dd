/*
 * Copies a four-byte colour into a new autoreleased holder; callers retain it to keep it.
 */
#include "util/ZQColor4B.h"

ZQColor4B* ZQColor4B::create(const eng::Color4B& color) {
    auto* holder = new ZQColor4B(color);
    holder->autorelease();
    return holder;
}
