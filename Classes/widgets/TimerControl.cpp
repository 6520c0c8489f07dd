#include "widgets/TimerControl.h"

#include "base/Create.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

TimerControl* TimerControl::create() {
    return eng::create<TimerControl>();
}

bool TimerControl::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(100, 50));
    m_label = eng::TextLabel::create("--:--:--", "fonts/Bebas Neue.ttf", 28);
    m_label->setPosition(eng::Vec2(50, 25));
    addChild(m_label.get());
    return true;
}

void TimerControl::startTimer() {
    const int left = Singleton<DataCenter>::getInstance()->getSpecialBonusTimeout();
    setBonusTime(left);
    if (left >= 1) schedule(&TimerControl::tick);
}

void TimerControl::tick(float) {
    const int left = Singleton<DataCenter>::getInstance()->getSpecialBonusTimeout();
    setBonusTime(left);
    if (left <= 0) unschedule(&TimerControl::tick);
}

void TimerControl::setBonusTime(int seconds) {
    if (seconds > 0) {
        m_label->setString(Util::formatTimeout(seconds));
    } else {
        m_label->setString("$" + Util::formatCoins2(Singleton<DataCenter>::getInstance()->credits_to_award));
    }
}
