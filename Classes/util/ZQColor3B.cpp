/*
 * Copies a colour into a new autoreleased holder; callers retain it to keep it.
 */
#include "util/ZQColor3B.h"

ZQColor3B* ZQColor3B::create(const eng::Color3B& color) {
    auto* holder = new ZQColor3B(color);
    holder->autorelease();
    return holder;
}
