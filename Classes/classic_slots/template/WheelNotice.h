#pragma once
// What a wheel's landing notices carry to the machine scene: the wheel on screen and the reel of the
// board whose rows it shows.
#include "base/Ref.h"

class WheelNotice final : public eng::Ref {
public:
    // Autoreleased.
    [[nodiscard]] static WheelNotice* create(int reel, int wheel) {
        auto* notice = new WheelNotice(reel, wheel);
        notice->autorelease();
        return notice;
    }
    int reel() const { return m_reel; }
    int wheel() const { return m_wheel; }

private:
    WheelNotice(int reel, int wheel) : m_reel(reel), m_wheel(wheel) {}

    int m_reel;
    int m_wheel;
};
